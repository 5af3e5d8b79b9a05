// The goods lookup of the import: the candidate fields of a code and the first that holds it.
#include <scanload/GoodsFinder.h>

#include <support/StoreFixture.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using scanload::GoodsFinder;
using F = orders::CodeField;

namespace {

// The order of the fields is the order of the search. Codes of 8 or 13 characters start with the
// JAN, those of 12 with the goods code; other lengths have just the optional fields, so with both
// options off nothing is left to search. The first option is the in-store code, the second the
// barcode.
TEST(GoodsFinder, CandidateFieldsByLengthAndSettings) {
    storetest::StoreFixture fx;
    GoodsFinder all(fx.db(), {true, true}), none(fx.db(), {false, false});
    const struct {
        QString code;
        QList<F> all, none;
    } cases[] = {
        {u"4900000000016"_s, {F::Jan, F::Instore, F::Barcode}, {F::Jan}},
        {u"49000001"_s, {F::Jan, F::Instore, F::Barcode}, {F::Jan}},
        {u"100000000001"_s, {F::GoodsCode, F::Instore, F::Barcode}, {F::GoodsCode}},
        {u"12345"_s, {F::Instore, F::Barcode}, {}},
        // Other characters: by length alone, never the model number.
        {u"ABC000000001"_s, {F::GoodsCode, F::Instore, F::Barcode}, {F::GoodsCode}},
        {u"CH-100"_s, {F::Instore, F::Barcode}, {}},
        {u"A234567890123"_s, {F::Jan, F::Instore, F::Barcode}, {F::Jan}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(all.candidates(c.code), c.all) << c.code.toStdString();
        EXPECT_EQ(none.candidates(c.code), c.none) << c.code.toStdString();
    }
}

// Goods whose codes stand in other goods' fields: 300000000001 holds goods 100000000001's JAN as its
// in-store code and goods 100000000002's code as its barcode; 300000000000 and 300000000002 share
// the in-store code 777.
void insertOverlappingCodes(storetest::StoreFixture& fx) {
    storetest::Goods a;
    a.code = u"300000000001"_s;
    a.instore = u"4900000000016"_s;
    a.barcode = u"100000000002"_s;
    a.prices[2] = 55;
    fx.insertGoods(a);
    // The copies keep every value that is not set again, so all three goods have the price 55, and
    // the third also takes the second's in-store code 777.
    storetest::Goods b = a;
    b.code = u"300000000002"_s;
    b.instore = u"777"_s;
    b.barcode = u"888"_s;
    fx.insertGoods(b);
    storetest::Goods c = b;
    // The lowest code is inserted last, so a lookup of 777 that went by insertion order would find
    // the wrong goods.
    c.code = u"300000000000"_s;
    c.barcode = u"X-9"_s;
    c.state = u"9"_s;
    fx.insertGoods(c);
}

TEST(GoodsFinder, FirstCandidateThatHoldsTheCodeDecides) {
    storetest::StoreFixture fx;
    insertOverlappingCodes(fx);

    GoodsFinder find(fx.db(), {true, true});
    EXPECT_EQ(find.find(u"4900000000016"_s)->info.code, u"100000000001"_s); // ＪＡＮ before インストアコード
    EXPECT_EQ(find.find(u"100000000002"_s)->info.code, u"100000000002"_s); // 商品コード before バーコード
    EXPECT_EQ(find.find(u"2100000000029"_s)->info.code, u"100000000002"_s); // in-store code
    EXPECT_EQ(find.find(u"888"_s)->info.code, u"300000000002"_s);           // barcode
    EXPECT_EQ(find.find(u"777"_s)->info.code, u"300000000000"_s);           // the lowest goods code
    const auto x9 = find.find(u"X-9"_s);
    ASSERT_TRUE(x9);
    // Goods in state 9 are still found; the finder reports the state and leaves the decision to
    // its caller.
    EXPECT_EQ(x9->state, u"9"_s);
    // Prices are numbered from 1 here, so price 3 is the one set as prices[2].
    EXPECT_EQ(x9->info.price(3), 55);
    EXPECT_EQ(x9->info.supplier, 1);
    EXPECT_FALSE(find.find(u"CH-100"_s)); // 型番１ is not searched
    EXPECT_FALSE(find.find(u""_s));

    GoodsFinder noInstore(fx.db(), {false, true});
    EXPECT_FALSE(noInstore.find(u"2100000000029"_s));
    EXPECT_EQ(noInstore.find(u"888"_s)->info.code, u"300000000002"_s);
    GoodsFinder noBarcode(fx.db(), {true, false});
    EXPECT_FALSE(noBarcode.find(u"888"_s));
}

TEST(GoodsFinder, BlockLookupsAnswerAsSingleOnes) {
    storetest::StoreFixture fx;
    insertOverlappingCodes(fx);
    // This line has 5 and 1 as its quantities and stays pending; the next has 5 and 5 and does
    // not.
    fx.insertOrderLine({1, u"2008043000001"_s, u"100000000002"_s, u"ポテト"_s, 5, 1, 90, 1});
    fx.insertOrderLine({2, u"2008043000002"_s, u"300000000000"_s, u"x"_s, 5, 5, 90, 1});
    // The list mixes hits by each field with unknown codes and a repeated one, as a block lookup
    // must cope with all of them.
    const QStringList codes{
        u"4900000000016"_s, u"100000000002"_s, u"2100000000029"_s, u"888"_s, u"777"_s,
        u"X-9"_s,           u"CH-100"_s,       u"999"_s,           u""_s,    u"4900000000016"_s};
    // Without the in-store field, 777 and 2100000000029 are no longer found, so the misses are
    // compared too.
    for (const GoodsFinder::Options o :
         {GoodsFinder::Options{true, true}, GoodsFinder::Options{false, true}}) {
        // Two finders, because a prefetch on a shared one could answer the single lookups as well.
        GoodsFinder single(fx.db(), o), block(fx.db(), o);
        block.prefetch(codes);
        QStringList goods;
        for (const QString& c : codes) {
            const auto one = single.find(c);
            const auto many = block.find(c);
            // Stops the test on a difference, before a missing result is read below.
            ASSERT_EQ(one.has_value(), many.has_value()) << c.toStdString();
            if (one) {
                EXPECT_EQ(one->info.code, many->info.code) << c.toStdString();
                goods << one->info.code;
            }
        }
        block.prefetchPending(goods);
        for (const QString& g : goods)
            EXPECT_EQ(single.isOrderPending(g), block.isOrderPending(g)) << g.toStdString();
        // Checked against fixed answers too, since two finders that are wrong in the same way
        // would still agree.
        EXPECT_TRUE(block.isOrderPending(u"100000000002"_s));
        EXPECT_FALSE(block.isOrderPending(u"300000000000"_s));
    }
}

// A supplier code that is not in the master gives an empty result, as 3 does here.
TEST(GoodsFinder, SuppliersByCode) {
    storetest::StoreFixture fx;
    GoodsFinder find(fx.db(), {true, true});
    EXPECT_EQ(find.supplier(9)->kind, u"9"_s);
    EXPECT_EQ(find.supplier(2)->code, 2);
    EXPECT_FALSE(find.supplier(3));
}

} // namespace
