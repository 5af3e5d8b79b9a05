/*
 * Checks how a typed goods code is resolved to a goods record, and which status and message come
 * back when it is not. The tests insert rows whose code cells deliberately share values, then
 * query a GoodsLookup built on the same database. A duplicate yields candidates, one of which is
 * then fetched by its goods code, as a selection window would do. The last test covers the
 * outstanding quantity, which is worked out from order rows and filled in for order mode. Goods
 * such as 100000000001 are not inserted here but come with the fixture.
 */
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
using orders::GoodsLookup;
using orders::LookupResult;
using orders::Mode;
using Status = orders::LookupResult::Status;

namespace {

// Leaves the JAN, in-store, barcode and 型番 cells unset, so that a test decides which cells a text
// can match. The prices and the stock are the same for all goods made here.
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
    // The kind lands as the ninth character of 発注番号: '0' gives 2008050100001 and '1' gives
    // 2008050110001. Rows of one kind therefore share a slip number and are told apart by 処理ナンバー.
    f.insert(u"Hattyu"_s, {{u"処理ナンバー"_s, no},
                           {u"発注番号"_s, u"20080501"_s + kind + u"0001"_s},
                           {u"商品コード"_s, code},
                           {u"発注数"_s, ordered},
                           {u"合計仕入数"_s, received}});
}

class GoodsLookupTest : public ::testing::Test {
protected:
    storetest::StoreFixture f;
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
    // The text 12345678 must come back as NotFound although this row has it as its goods code, so
    // eight digits are not searched as a goods code.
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
    // Two failures are kept apart. 12345 and 12345678 each stand in a cell of a row inserted
    // above, yet the search for their shape does not reach it: NotFound. 999 and ch-100 stand in
    // no cell set above: Unregistered. The entry with a trailing space shows that find does not
    // trim its text, since the same digits without the space are Found.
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
    orders::GoodsLookup lookup(f.db());
    // One lookup object serves all the cases, so a result must not depend on the text searched
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const orders::LookupResult r = lookup.find(c.text, Mode::Order);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.message, c.message);
        if (c.status == Status::Found) {
            // Stops the test before an empty goods is dereferenced on the next line.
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
    // B holds the text in two cells but must still count as one candidate, which is why two are
    // expected below and not three.
    b.instore = u"4933333333339"_s;
    // B goes in before A, so the order expected below cannot come from the order of insertion.
    f.insertGoods(b);
    f.insertGoods(a);
    orders::GoodsLookup lookup(f.db());

    const orders::LookupResult r = lookup.find(u"4933333333339"_s, Mode::Order);
    ASSERT_EQ(r.status, Status::Duplicate);
    ASSERT_EQ(r.candidates.size(), 2);
    EXPECT_EQ(r.candidates[0].code, u"300000000001"_s) << "ordered by 商品コード";
    EXPECT_EQ(r.candidates[0].name, u"A"_s);
    // The flags stand for cells: A matched by its JAN alone, which sets position 1, while B
    // matched by 型番１ and the in-store code, which sets positions 2 and 4.
    EXPECT_EQ(r.candidates[0].matched, (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(r.candidates[1].matched, (std::array<bool, 5>{false, false, true, false, true}));
    EXPECT_TRUE(r.candidates[1].matches(orders::CodeField::Model1));

    // The list can also be asked for directly, without a find before it, and gives the same two
    // goods in the same order.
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
    // Outstanding is ordered minus received, summed over the rows of kind 0 for this goods: (10 -
    // 3) + (5 - 0) = 12. Counting the cancelled row would add 100, and counting the other goods'
    // row would add 8.
    orderRow(f, 1, code, u'0', 10, 3);
    orderRow(f, 2, code, u'0', 5, 0);
    orderRow(f, 3, code, u'1', 100, 0); // a cancelled order row
    orderRow(f, 4, code, u'2', 50, 50); // a purchase row
    orderRow(f, 5, u"100000000001"_s, u'0', 8, 0);
    orders::GoodsLookup lookup(f.db());

    EXPECT_EQ(lookup.find(code, Mode::Order).goods->outstanding, 12);
    EXPECT_EQ(lookup.find(u"100000000003"_s, Mode::Order).goods->outstanding, 0) << "no order row";
    EXPECT_EQ(lookup.byGoodsCode(code, Mode::Order)->outstanding, 12);
    // The order rows are still there, but purchase mode reports 0 for the same goods.
    EXPECT_EQ(lookup.byGoodsCode(code, Mode::Purchase)->outstanding, 0) << "order mode only";
}
