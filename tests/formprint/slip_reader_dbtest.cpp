/*
 * Checks against a test store how one slip is read back from its order rows: which lines come and
 * in what order, which supplier, shop and staff records go with them, and how a maker narrows the
 * lines. Each test adds its rows before it calls the reader, and one changes the table between
 * reads to see the result follow.
 */
#include "SlipRows.h"

#include <formprint/SlipReader.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace formprint;
using formprinttest::SlipRows;

namespace {

class SlipReaderTest : public ::testing::Test {
protected:
    // Must stay the first member: rows and reader are both built from it, and members are
    // initialised in the order of declaration.
    storetest::StoreFixture fx;
    SlipRows rows{fx};
    SlipReader reader{fx.db()};
};

} // namespace

TEST_F(SlipReaderTest, ReadsTheLinesInProcessingOrderWithTheRecordsOfTheFirstRow) {
    rows.add({.slip = u"2008050100001"_s, .quantity = 3, .price = 120, .name = u"一行目"_s});
    // A row of another slip between the two wanted ones; if the reader let it in, the line count
    // below would be 3.
    rows.add({.slip = u"2008050100002"_s});
    rows.add({.slip = u"2008050100001"_s, .quantity = 2, .price = 90, .name = u"二行目"_s});

    const SlipSource s = reader.read(u"2008050100001"_s);
    ASSERT_EQ(s.lines.size(), 2);
    EXPECT_EQ(s.slipNo, u"2008050100001"_s);
    EXPECT_EQ(s.supplierName, u"東京商事"_s);
    EXPECT_EQ(s.deliveryDate, QDate(2008, 5, 2));
    EXPECT_EQ(s.lines[0].name, u"一行目"_s);
    EXPECT_EQ(s.lines[0].ordered, 3);
    EXPECT_EQ(s.lines[0].price, 120);
    // 3 x 120, the quantity and price of the first row added.
    EXPECT_EQ(s.lines[0].amount, 360);
    EXPECT_EQ(s.lines[0].jan, u"4900000000001"_s);
    EXPECT_EQ(s.lines[0].goodsCode, u"100000000001"_s);
    EXPECT_EQ(s.lines[0].instoreCode, u"2100000000001"_s);
    EXPECT_EQ(s.lines[0].barcode, u"BC1"_s);
    EXPECT_EQ(s.lines[0].kataban1, u"KT-1"_s);
    EXPECT_EQ(s.lines[1].name, u"二行目"_s);

    ASSERT_TRUE(s.supplier);
    EXPECT_EQ(s.supplier->postcode, u"100-0001"_s);
    EXPECT_EQ(s.supplier->address1, u"東京都千代田区１－１"_s);
    EXPECT_EQ(s.supplier->tel, u"03-0000-0001"_s);
    EXPECT_EQ(s.supplier->fax, u"03-0000-0002"_s);
    ASSERT_TRUE(s.ownShop);
    EXPECT_EQ(s.ownShop->name, u"本店"_s);
    EXPECT_EQ(s.ownShop->address, u"東京都港区１－２"_s);
    ASSERT_TRUE(s.deliveryShop);
    EXPECT_EQ(s.deliveryShop->code, u"0002"_s);
    EXPECT_EQ(s.deliveryShop->name, u"駅前店"_s);
    ASSERT_TRUE(s.staffName);
    EXPECT_EQ(*s.staffName, u"山田太郎"_s);
}

TEST_F(SlipReaderTest, RecordsThatAreMissingStayUnset) {
    rows.add({.slip = u"2008050130001"_s, .supplier = 77}); // a return: no delivery shop
    // There is no WHERE, so this changes every row; the test has added just one.
    fx.db().exec(u"UPDATE Hattyu SET 担当者 = :S, 自店コード = :Shop"_s,
                 {{u":S"_s, u"9"_s}, {u":Shop"_s, u"0009"_s}});
    const SlipSource s = reader.read(u"2008050130001"_s);
    ASSERT_EQ(s.lines.size(), 1);
    EXPECT_FALSE(s.supplier);
    EXPECT_FALSE(s.ownShop);
    EXPECT_FALSE(s.deliveryShop);
    EXPECT_FALSE(s.staffName);
    EXPECT_FALSE(s.deliveryDate.isValid());

    // A staff code stored with leading zeros (or blanks) is the same staff; a text is none.
    fx.db().exec(u"UPDATE Hattyu SET 担当者 = :S"_s, {{u":S"_s, u"002"_s}});
    EXPECT_EQ(reader.read(u"2008050130001"_s).staffName.value_or(QString()), u"佐藤花子"_s);
    fx.db().exec(u"UPDATE Hattyu SET 担当者 = :S"_s, {{u":S"_s, u"x1"_s}});
    EXPECT_FALSE(reader.read(u"2008050130001"_s).staffName);
}

TEST_F(SlipReaderTest, WithAMakerOnlyThatMakersLines) {
    rows.add({.slip = u"2008050100001"_s, .maker = u"テスト電機"_s});
    rows.add({.slip = u"2008050100001"_s, .maker = u"サンプル製菓"_s});
    rows.add({.slip = u"2008050100001"_s, .maker = QString()});
    rows.add({.slip = u"2008050100001"_s, .makerNull = true});
    rows.add({.slip = u"2008050100001"_s, .maker = u"テスト電機"_s});

    EXPECT_EQ(reader.read(u"2008050100001"_s).lines.size(), 5);
    const SlipSource t = reader.read(u"2008050100001"_s, u"テスト電機"_s);
    ASSERT_EQ(t.lines.size(), 2);
    // The default names count the rows added, so 商品1 and 商品5 are the first and the last row.
    EXPECT_EQ(t.lines[0].name, u"商品1"_s);
    EXPECT_EQ(t.lines[1].name, u"商品5"_s);
    // A maker of one full-width blank picks the two rows without a maker, the empty one and the
    // NULL one.
    EXPECT_EQ(reader.read(u"2008050100001"_s, u"　"_s).lines.size(), 2);
    // A quote mark has to be taken as an ordinary maker name that matches nothing, not as the end
    // of an SQL text.
    EXPECT_TRUE(reader.read(u"2008050100001"_s, u"'"_s).lines.isEmpty());
    EXPECT_TRUE(reader.read(u"2008050100009"_s).lines.isEmpty());
}
