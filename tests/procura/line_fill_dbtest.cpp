/*
 * Checks how a goods found in the store becomes a line of an order, return or purchase slip.
 * GoodsLookup reads the goods for a mode, and LineFill::fill() writes it into a row of a SlipGrid
 * according to its LineOptions and the slip's supplier. The FillResult tells whether the row was
 * filled, the cursor jumped to a line that already has the goods, or the goods was refused, and in
 * which cell to go on.
 */
#include <procura/LineFill.h>
#include <support/StoreFixture.h>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure output as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using orders::Mode;
using procura::FillResult;
using procura::LineFill;
using procura::LineOptions;
using procura::SlipGrid;
using Status = orders::LookupResult::Status;

namespace {

class LineFillTest : public ::testing::Test {
protected:
    storetest::StoreFixture f;
    LineOptions options; // VMStocking "YES", OrderPrice and ShiirePrice 3
};

} // namespace

// The open quantity adds up ordered less received over the order lines of the goods: 10 - 3 and 5
// - 0 give 12. With the cancelled row it would be 112.
TEST_F(LineFillTest, OnlyOrderLinesShowTheOpenQuantity) {
    const QString code = u"100000000002"_s;
    f.insertOrderLine(
        {.processingNo = 1, .slip = u"2008050100001"_s, .goods = code, .ordered = 10, .received = 3});
    f.insertOrderLine({.processingNo = 2, .slip = u"2008050100001"_s, .goods = code, .ordered = 5});
    // A cancelled order row does not count.
    f.insertOrderLine({.processingNo = 3, .slip = u"2008050110001"_s, .goods = code, .ordered = 100});
    orders::GoodsLookup lookup(f.db());
    const LineFill filler(options);

    SlipGrid grid(true);
    const auto found = lookup.byGoodsCode(code, Mode::Order);
    ASSERT_TRUE(found);
    filler.fill(grid, 1, *found, Mode::Order, u"1"_s);
    EXPECT_EQ(grid.cell(1, SlipGrid::Outstanding), u"12"_s);

    filler.fill(grid, 2, *lookup.byGoodsCode(u"100000000001"_s, Mode::Purchase), Mode::Purchase, u"1"_s);
    EXPECT_EQ(grid.cell(2, SlipGrid::Outstanding), u"0"_s) << "only order lines show the open quantity";
}

TEST_F(LineFillTest, FillALine) {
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
    // With stocking, column 2 shows the code that order2ndCode picks and column 3 the goods code;
    // without it the two trade places. The value 7 picks no second code here: column 2 falls back
    // to the goods code with stocking, and column 3 stays empty without. Order lines take their
    // price by orderPrice, the others by shiirePrice: the return row has levels 3 and 10 and gets
    // 210, not 120.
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
        orders::GoodsLookup lookup(f.db());
        const LineFill filler(o);
        // The grid has to be built with the same stocking flag as the filler, since the flag
        // decides which column holds the goods code. goodsCode() gives that code in either layout.
        SlipGrid grid(c.stocking);
        const orders::LookupResult r = lookup.find(u"4900000000016"_s, c.mode);
        ASSERT_EQ(r.status, Status::Found);
        const FillResult fr = filler.fill(grid, 1, *r.goods, c.mode, u"1"_s);
        SCOPED_TRACE(int(c.mode) * 100 + c.order2ndCode);
        EXPECT_EQ(fr.status, FillResult::Status::Filled);
        EXPECT_EQ(fr.row, 1);
        EXPECT_EQ(fr.column, SlipGrid::Quantity);
        EXPECT_EQ(grid.cell(1, SlipGrid::No), u"1"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Code), QString::fromUtf16(c.code2));
        EXPECT_EQ(grid.cell(1, SlipGrid::Second), QString::fromUtf16(c.code3));
        EXPECT_EQ(grid.goodsCode(1), u"100000000001"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Name), u"チョコレート　ミルク"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Stock), u"10"_s);
        // A new line starts with quantity 1, so the amount equals the price, with the sign turned
        // for a return: 210 becomes -210.
        EXPECT_EQ(grid.cell(1, SlipGrid::Quantity), u"1"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Price), QString::fromUtf16(c.price));
        EXPECT_EQ(grid.cell(1, SlipGrid::Amount), QString::fromUtf16(c.amount));
        ASSERT_TRUE(grid.goods(1));
        EXPECT_EQ(grid.detail(1, o.priceLevel(c.mode)).masterPrice, QString::fromUtf16(c.price));
        EXPECT_EQ(grid.detail(1, 3).model, u"CH-100-M"_s);
    }
}

TEST_F(LineFillTest, SupplierMarkOfOrderLines) {
    f.insert(u"GoodsMst"_s, {{u"商品コード"_s, u"300000000009"_s}, {u"商品名"_s, u"無仕入先"_s}});
    // Without this row fill() would refuse the goods for its missing stock row, and the mark could
    // not be checked.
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
        orders::GoodsLookup lookup(f.db());
        const LineFill filler(o);
        SlipGrid grid(c.stocking);
        // The x tells a mark that fill() left alone from one it cleared: the slip's own supplier
        // gives an empty cell, while the skipped cases keep the x.
        grid.setCell(1, SlipGrid::Mark, u"x"_s);
        filler.fill(grid, 1, *lookup.byGoodsCode(QString::fromUtf16(c.code), c.mode), c.mode, u"1"_s);
        EXPECT_EQ(grid.cell(1, SlipGrid::Mark), QString::fromUtf16(c.mark))
            << QString::fromUtf16(c.code).toStdString();
    }
}

TEST_F(LineFillTest, TheSameGoodsJumpsToItsLine) {
    orders::GoodsLookup lookup(f.db());
    const LineFill filler(options);
    SlipGrid grid(true);
    const QString codes[] = {u"100000000001"_s, u"100000000002"_s, u"100000000003"_s, u"200000000001"_s,
                             u"200000000002"_s};
    for (int r = 1; r <= 5; ++r)
        filler.fill(grid, r, *lookup.byGoodsCode(codes[r - 1], Mode::Order), Mode::Order, u"1"_s);

    // Row 6 gets row 3's goods: its code cell is emptied and the cursor goes to row 3, column 7.
    grid.setCell(6, SlipGrid::Code, u"4900000000030"_s);
    // The lookup by 4900000000030 returns goods 100000000003, which row 3 holds, so the duplicate
    // is found by the goods and not by the typed text.
    FillResult r =
        filler.fill(grid, 6, *lookup.find(u"4900000000030"_s, Mode::Order).goods, Mode::Order, u"1"_s);
    EXPECT_EQ(r.status, FillResult::Status::Jumped);
    EXPECT_EQ(r.row, 3);
    EXPECT_EQ(r.column, SlipGrid::Quantity);
    EXPECT_EQ(grid.cell(6, SlipGrid::Code), QString());
    EXPECT_EQ(grid.lineCount(), 5);

    // Row 2 overwritten with row 4's goods: every other line counts, and row 2, which held goods,
    // goes away so that no line keeps a name and price without its code.
    r = filler.fill(grid, 2, *lookup.byGoodsCode(codes[3], Mode::Order), Mode::Order, u"1"_s);
    EXPECT_EQ(r.status, FillResult::Status::Jumped);
    // Row 2 is removed, which moves row 4 up to row 3, so the result names the row as it stands
    // after the shift. The line is renumbered too, and the count drops from 5 to 4.
    EXPECT_EQ(r.row, 3);
    EXPECT_EQ(grid.goodsCode(3), codes[3]);
    EXPECT_EQ(grid.cell(3, SlipGrid::No), u"3"_s);
    EXPECT_EQ(grid.lineCount(), 4);
}

TEST_F(LineFillTest, FailedLookupOnAFilledLineClosesTheGap) {
    orders::GoodsLookup lookup(f.db());
    const LineFill filler(options);
    SlipGrid grid(false);
    filler.fill(grid, 1, *lookup.byGoodsCode(u"100000000001"_s, Mode::Order), Mode::Order, u"1"_s);
    filler.fill(grid, 2, *lookup.byGoodsCode(u"100000000002"_s, Mode::Order), Mode::Order, u"1"_s);
    // Typing replaces the code while the name and price of the old goods still stand in the row.
    // Emptying the code cell alone would leave them behind, so the whole row is taken out and row
    // 2 moves up with the new number 1.
    grid.setCell(1, SlipGrid::Code, u"999"_s); // typed over the goods code
    ASSERT_EQ(lookup.find(u"999"_s, Mode::Order).status, Status::Unregistered);
    EXPECT_EQ(LineFill::clearFailedEntry(grid, 1), 1);
    EXPECT_EQ(grid.goodsCode(1), u"100000000002"_s);
    EXPECT_EQ(grid.cell(1, SlipGrid::No), u"1"_s);
    EXPECT_FALSE(grid.hasCode(2));
    EXPECT_EQ(grid.cell(2, SlipGrid::Name), QString());

    // On an empty row only the typed code goes.
    grid.setCell(2, SlipGrid::Code, u"999"_s);
    EXPECT_EQ(LineFill::clearFailedEntry(grid, 2), 2);
    EXPECT_EQ(grid.cell(2, SlipGrid::Code), QString());
    EXPECT_EQ(grid.goodsCode(1), u"100000000002"_s);
}

// The lookup still reports such a goods as found and merely flags it through hasStock; the refusal
// is left to fill().
TEST_F(LineFillTest, GoodsWithoutStockRowIsRefused) {
    storetest::Goods n;
    n.code = u"300000000010"_s;
    n.name = u"在庫なし"_s;
    n.withStockRow = false;
    f.insertGoods(n);
    orders::GoodsLookup lookup(f.db());
    const LineFill filler(options);
    SlipGrid grid(true);
    // The typed code is put in first so that the loop at the end can show that a refusal empties
    // it too. The cursor goes back to that cell for a new entry.
    grid.setCell(1, SlipGrid::Code, u"300000000010"_s);
    const orders::LookupResult r = lookup.find(u"300000000010"_s, Mode::Order);
    ASSERT_EQ(r.status, Status::Found);
    EXPECT_FALSE(r.goods->hasStock);
    const FillResult fr = filler.fill(grid, 1, *r.goods, Mode::Order, u"1"_s);
    EXPECT_EQ(fr.status, FillResult::Status::NoStock);
    EXPECT_EQ(fr.message, u"データの整合性が取れてない\nこのデータでは無理"_s);
    EXPECT_EQ(fr.row, 1);
    EXPECT_EQ(fr.column, SlipGrid::Code);
    for (int c = 0; c < SlipGrid::ColumnCount; ++c)
        EXPECT_EQ(grid.cell(1, c), QString()) << c;
}
