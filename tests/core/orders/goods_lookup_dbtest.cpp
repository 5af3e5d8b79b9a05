#include <core/orders/GoodsLookup.h>
#include <support/StoreFixture.h>

#include <platform/Cp932.h>
#include <platform/Prompt.h>

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure output as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using orders::CodeField;
using orders::FillResult;
using orders::GoodsLookup;
using orders::LineOptions;
using orders::LookupResult;
using orders::Mode;
using orders::SlipGrid;
using Status = orders::LookupResult::Status;

namespace {

storetest::Goods goods(const QString& code, const QString& name) {
    storetest::Goods g;
    g.code = code;
    g.name = name;
    g.prices = {110, 120, 130, 140, 150, 160, 170, 180, 190, 200};
    g.stock = 7;
    return g;
}

// An order row of a goods: kind digit of its slip number, ordered and received quantities.
void orderRow(storetest::StoreFixture& f, qint64 no, const QString& code, QChar kind, qint64 ordered,
              qint64 received) {
    f.insert(u"Hattyu"_s, {{u"処理ナンバー"_s, no},
                           {u"発注番号"_s, u"20080501"_s + kind + u"0001"_s},
                           {u"商品コード"_s, code},
                           {u"発注数"_s, ordered},
                           {u"合計仕入数"_s, received}});
}

class GoodsLookupTest : public ::testing::Test {
protected:
    storetest::StoreFixture f;
    LineOptions options; // VMStocking "YES", OrderPrice and ShiirePrice 3
};

} // namespace

TEST_F(GoodsLookupTest, CountThenSearchOrderOfTheCodeShape) {
    storetest::Goods a = goods(u"300000000001"_s, u"A"_s);
    a.jan = u"4911111111116"_s;
    storetest::Goods b = goods(u"300000000002"_s, u"B"_s);
    b.instore = u"4911111111116"_s; // A's JAN is B's in-store code
    storetest::Goods c = goods(u"300000000003"_s, u"C"_s);
    c.jan = u"4922222222223"_s;
    storetest::Goods d = goods(u"300000000004"_s, u"D"_s);
    d.kataban1 = u"4922222222223"_s;                   // C's JAN is D's 型番１
    storetest::Goods e = goods(u"12345678"_s, u"E"_s); // an 8-digit goods code
    storetest::Goods g = goods(u"300000000007"_s, u"G"_s);
    g.jan = u"12345"_s; // a JAN of a length the JAN search is not tried for
    g.instore = u"IN-7/A"_s;
    g.barcode = u"777"_s;
    storetest::Goods h = goods(u"300000000008"_s, u"H"_s);
    h.kataban1 = u"(K)*8+"_s;
    for (const auto& x : {a, b, c, d, e, g, h})
        f.insertGoods(x);

    struct Case {
        QString text;
        Status status;
        QString code; // the goods found
        QString message;
    };
    const Case cases[] = {
        {u"4900000000016"_s, Status::Found, u"100000000001"_s, {}}, // the seed's JAN, only goods A has it
        {u"100000000001"_s, Status::Found, u"100000000001"_s, {}},  // 12 digits: the goods code
        {u"2100000000012"_s, Status::Found, u"100000000001"_s, {}}, // a 13-digit in-store code
        {u"CH-100"_s, Status::Found, u"100000000001"_s, {}},        // 型番１ with a sign
        {u"IN-7/A"_s, Status::Found, u"300000000007"_s, {}},
        {u"777"_s, Status::Found, u"300000000007"_s, {}},
        {u"(K)*8+"_s, Status::Found, u"300000000008"_s, {}},
        {u"4911111111116"_s, Status::Duplicate, {}, {}},
        {u"4922222222223"_s, Status::Duplicate, {}, {}},
        {u"12345678"_s, Status::NotFound, {}, u"入力されたコードは存在しません"_s},
        {u"12345"_s, Status::NotFound, {}, u"入力されたコードは存在しません"_s},
        {u"999"_s, Status::Unregistered, {}, u"未登録コードです"_s},
        {u"4900000000016 "_s, Status::BadCharacters, {}, u"英数字と「+-/*()」以外は入力できません"_s},
        {u"CH.100"_s, Status::BadCharacters, {}, u"英数字と「+-/*()」以外は入力できません"_s},
        {u"ch-100"_s, Status::Unregistered, {}, u"未登録コードです"_s}, // codes are compared exactly
        {QString(), Status::Empty, {}, {}},
    };
    orders::GoodsLookup lookup(f.db(), options);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const orders::LookupResult r = lookup.find(c.text, Mode::Order);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message, c.message);
        if (c.status == Status::Found) {
            ASSERT_TRUE(r.goods);
            EXPECT_EQ(r.goods->info.code, c.code);
        }
    }
}

TEST_F(GoodsLookupTest, DuplicateCandidatesShowWhichCellMatched) {
    storetest::Goods a = goods(u"300000000001"_s, u"A"_s);
    a.jan = u"4933333333339"_s;
    storetest::Goods b = goods(u"300000000002"_s, u"B"_s);
    b.kataban1 = u"4933333333339"_s;
    b.instore = u"4933333333339"_s;
    f.insertGoods(b);
    f.insertGoods(a);
    orders::GoodsLookup lookup(f.db(), options);

    const orders::LookupResult r = lookup.find(u"4933333333339"_s, Mode::Order);
    ASSERT_EQ(r.status, Status::Duplicate);
    ASSERT_EQ(r.candidates.size(), 2);
    EXPECT_EQ(r.candidates[0].code, u"300000000001"_s) << "ordered by 商品コード";
    EXPECT_EQ(r.candidates[0].name, u"A"_s);
    EXPECT_EQ(r.candidates[0].matched, (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(r.candidates[1].matched, (std::array<bool, 5>{false, false, true, false, true}));
    EXPECT_TRUE(r.candidates[1].matches(orders::CodeField::Model1));

    const QList<orders::Candidate> again = lookup.candidates(u"4933333333339"_s);
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[1].code, u"300000000002"_s);
    EXPECT_EQ(again[1].model1, u"4933333333339"_s);

    // The choice of the window is taken by its goods code as it is.
    const auto chosen = lookup.byGoodsCode(u"300000000002"_s, Mode::Order);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->info.name, u"B"_s);
    EXPECT_FALSE(lookup.byGoodsCode(u"399999999999"_s, Mode::Order));
}

TEST_F(GoodsLookupTest, OutstandingOrderQuantityOfOrderRowsOnly) {
    const QString code = u"100000000002"_s;
    orderRow(f, 1, code, u'0', 10, 3);
    orderRow(f, 2, code, u'0', 5, 0);
    orderRow(f, 3, code, u'1', 100, 0); // a cancelled order row
    orderRow(f, 4, code, u'2', 50, 50); // a purchase row
    orderRow(f, 5, u"100000000001"_s, u'0', 8, 0);
    orders::GoodsLookup lookup(f.db(), options);

    EXPECT_EQ(lookup.find(code, Mode::Order).goods->outstanding, 12);
    EXPECT_EQ(lookup.find(u"100000000003"_s, Mode::Order).goods->outstanding, 0) << "no order row";

    SlipGrid grid(true);
    const auto found = lookup.byGoodsCode(code, Mode::Order);
    ASSERT_TRUE(found);
    lookup.fill(grid, 1, *found, Mode::Order, u"1"_s);
    EXPECT_EQ(grid.cell(1, SlipGrid::Outstanding), u"12"_s);

    const auto purchase = lookup.byGoodsCode(code, Mode::Purchase);
    lookup.fill(grid, 2, *lookup.byGoodsCode(u"100000000001"_s, Mode::Purchase), Mode::Purchase, u"1"_s);
    EXPECT_EQ(purchase->outstanding, 0);
    EXPECT_EQ(grid.cell(2, SlipGrid::Outstanding), u"0"_s) << "only order lines show the open quantity";
}

TEST_F(GoodsLookupTest, FillALine) {
    struct Case {
        Mode mode;
        int orderPrice;
        int shiirePrice;
        bool stocking;
        int order2ndCode;
        const char16_t* code2; // column 2
        const char16_t* code3; // column 3
        const char16_t* price;
        const char16_t* amount;
    };
    const Case cases[] = {
        {Mode::Order, 3, 3, true, 0, u"4900000000016", u"100000000001", u"120", u"120"},
        {Mode::Order, 1, 3, true, 1, u"2100000000012", u"100000000001", u"200", u"200"},
        {Mode::Order, 11, 3, false, 3, u"100000000001", u"CH-100", u"120", u"120"}, // level 11: 金額３
        {Mode::Order, 3, 3, true, 7, u"100000000001", u"100000000001", u"120", u"120"},
        {Mode::Order, 3, 3, false, 7, u"100000000001", u"", u"120", u"120"},
        {Mode::Return, 3, 10, false, 0, u"100000000001", u"4900000000016", u"210", u"-210"},
        {Mode::Purchase, 1, 2, true, 0, u"4900000000016", u"100000000001", u"200", u"200"},
    };
    for (const Case& c : cases) {
        LineOptions o;
        o.orderPrice = c.orderPrice;
        o.shiirePrice = c.shiirePrice;
        o.stocking = c.stocking;
        o.order2ndCode = c.order2ndCode;
        orders::GoodsLookup lookup(f.db(), o);
        SlipGrid grid(c.stocking);
        const orders::LookupResult r = lookup.find(u"4900000000016"_s, c.mode);
        ASSERT_EQ(r.status, Status::Found);
        const orders::FillResult fr = lookup.fill(grid, 1, *r.goods, c.mode, u"1"_s);
        SCOPED_TRACE(int(c.mode) * 100 + c.order2ndCode);
        EXPECT_EQ(fr.status, orders::FillResult::Status::Filled);
        EXPECT_EQ(fr.row, 1);
        EXPECT_EQ(fr.column, SlipGrid::Quantity);
        EXPECT_EQ(grid.cell(1, SlipGrid::No), u"1"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Code), QString::fromUtf16(c.code2));
        EXPECT_EQ(grid.cell(1, SlipGrid::Second), QString::fromUtf16(c.code3));
        EXPECT_EQ(grid.goodsCode(1), u"100000000001"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Name), u"チョコレート　ミルク"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Stock), u"10"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Quantity), u"1"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Price), QString::fromUtf16(c.price));
        EXPECT_EQ(grid.cell(1, SlipGrid::Amount), QString::fromUtf16(c.amount));
        ASSERT_TRUE(grid.goods(1));
        EXPECT_EQ(grid.detail(1, o.priceLevel(c.mode)).masterPrice, QString::fromUtf16(c.price));
        EXPECT_EQ(grid.detail(1, 3).model, u"CH-100-M"_s);
    }
}

TEST_F(GoodsLookupTest, SupplierMarkOfOrderLines) {
    f.insert(u"GoodsMst"_s, {{u"商品コード"_s, u"300000000009"_s}, {u"商品名"_s, u"無仕入先"_s}});
    f.insert(u"GoodsSub"_s, {{u"商品コード"_s, u"300000000009"_s}, {u"在庫"_s, qint64(0)}});
    struct Case {
        bool check;
        bool stocking;
        Mode mode;
        const char16_t* code;
        const char16_t* mark;
    };
    const Case cases[] = {
        {true, true, Mode::Order, u"200000000001", u"2"},  // supplier 2 on a slip of supplier 1
        {true, true, Mode::Order, u"100000000001", u""},   // the slip's own supplier
        {true, true, Mode::Order, u"300000000009", u" "},  // a goods without supplier
        {false, true, Mode::Order, u"200000000001", u"x"}, // no check: column 0 untouched
        {true, false, Mode::Order, u"200000000001", u"x"}, // VMStocking "NO"
        {true, true, Mode::Return, u"200000000001", u"x"}, // order lines only
    };
    for (const Case& c : cases) {
        LineOptions o;
        o.gmstShiireChk = c.check;
        o.stocking = c.stocking;
        orders::GoodsLookup lookup(f.db(), o);
        SlipGrid grid(c.stocking);
        grid.setCell(1, SlipGrid::Mark, u"x"_s);
        lookup.fill(grid, 1, *lookup.byGoodsCode(QString::fromUtf16(c.code), c.mode), c.mode, u"1"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Mark), QString::fromUtf16(c.mark))
            << QString::fromUtf16(c.code).toStdString();
    }
}

TEST_F(GoodsLookupTest, TheSameGoodsJumpsToItsLine) {
    orders::GoodsLookup lookup(f.db(), options);
    SlipGrid grid(true);
    const QString codes[] = {u"100000000001"_s, u"100000000002"_s, u"100000000003"_s, u"200000000001"_s,
                             u"200000000002"_s};
    for (int r = 1; r <= 5; ++r)
        lookup.fill(grid, r, *lookup.byGoodsCode(codes[r - 1], Mode::Order), Mode::Order, u"1"_s);

    // Row 6 gets row 3's goods: its code cell is emptied and the cursor goes to row 3, column 7.
    grid.setCell(6, SlipGrid::Code, u"4900000000030"_s);
    orders::FillResult r =
        lookup.fill(grid, 6, *lookup.find(u"4900000000030"_s, Mode::Order).goods, Mode::Order, u"1"_s);
    EXPECT_EQ(r.status, orders::FillResult::Status::Jumped);
    EXPECT_EQ(r.row, 3);
    EXPECT_EQ(r.column, SlipGrid::Quantity);
    EXPECT_EQ(grid.cell(6, SlipGrid::Code), QString());
    EXPECT_EQ(grid.lineCount(), 5);

    // Row 2 overwritten with row 4's goods: every other line counts, and row 2, which held goods,
    // goes away so that no line keeps a name and price without its code.
    r = lookup.fill(grid, 2, *lookup.byGoodsCode(codes[3], Mode::Order), Mode::Order, u"1"_s);
    EXPECT_EQ(r.status, orders::FillResult::Status::Jumped);
    EXPECT_EQ(r.row, 3);
    EXPECT_EQ(grid.goodsCode(3), codes[3]);
    EXPECT_EQ(grid.cell(3, SlipGrid::No), u"3"_s);
    EXPECT_EQ(grid.lineCount(), 4);
}

TEST_F(GoodsLookupTest, FailedLookupOnAFilledLineClosesTheGap) {
    orders::GoodsLookup lookup(f.db(), options);
    SlipGrid grid(false);
    lookup.fill(grid, 1, *lookup.byGoodsCode(u"100000000001"_s, Mode::Order), Mode::Order, u"1"_s);
    lookup.fill(grid, 2, *lookup.byGoodsCode(u"100000000002"_s, Mode::Order), Mode::Order, u"1"_s);
    grid.setCell(1, SlipGrid::Code, u"999"_s); // typed over the goods code
    ASSERT_EQ(lookup.find(u"999"_s, Mode::Order).status, Status::Unregistered);
    EXPECT_EQ(orders::GoodsLookup::clearFailedEntry(grid, 1), 1);
    EXPECT_EQ(grid.goodsCode(1), u"100000000002"_s);
    EXPECT_EQ(grid.cell(1, SlipGrid::No), u"1"_s);
    EXPECT_FALSE(grid.hasCode(2));
    EXPECT_EQ(grid.cell(2, SlipGrid::Name), QString());

    // On an empty row only the typed code goes.
    grid.setCell(2, SlipGrid::Code, u"999"_s);
    EXPECT_EQ(orders::GoodsLookup::clearFailedEntry(grid, 2), 2);
    EXPECT_EQ(grid.cell(2, SlipGrid::Code), QString());
    EXPECT_EQ(grid.goodsCode(1), u"100000000002"_s);
}

TEST_F(GoodsLookupTest, GoodsWithoutStockRowIsRefused) {
    storetest::Goods n = goods(u"300000000010"_s, u"在庫なし"_s);
    n.withStockRow = false;
    f.insertGoods(n);
    orders::GoodsLookup lookup(f.db(), options);
    SlipGrid grid(true);
    grid.setCell(1, SlipGrid::Code, u"300000000010"_s);
    const orders::LookupResult r = lookup.find(u"300000000010"_s, Mode::Order);
    ASSERT_EQ(r.status, Status::Found);
    EXPECT_FALSE(r.goods->hasStock);
    const orders::FillResult fr = lookup.fill(grid, 1, *r.goods, Mode::Order, u"1"_s);
    EXPECT_EQ(fr.status, orders::FillResult::Status::NoStock);
    EXPECT_EQ(fr.message, u"データの整合性が取れてない\nこのデータでは無理"_s);
    EXPECT_EQ(fr.row, 1);
    EXPECT_EQ(fr.column, SlipGrid::Code);
    for (int c = 0; c < SlipGrid::ColumnCount; ++c)
        EXPECT_EQ(grid.cell(1, c), QString()) << c;
}
