// The goods lookup of the import: the candidate fields of a code and the first that holds it.
#include <scanload/GoodsFinder.h>

#include <support/StoreFixture.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using scanload::GoodsFinder;
using F = scanload::shared::CodeField;

namespace {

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

TEST(GoodsFinder, FirstCandidateThatHoldsTheCodeDecides) {
    storetest::StoreFixture fx;
    storetest::Goods a;
    a.code = u"300000000001"_s;
    a.instore = u"4900000000016"_s; // goods 100000000001's JAN
    a.barcode = u"100000000002"_s;  // goods 100000000002's code
    a.prices[2] = 55;
    fx.insertGoods(a);
    storetest::Goods b = a;
    b.code = u"300000000002"_s;
    b.instore = u"777"_s;
    b.barcode = u"888"_s;
    fx.insertGoods(b);
    storetest::Goods c = b;
    c.code = u"300000000000"_s; // shares 777 with b, lower code
    c.barcode = u"X-9"_s;
    c.state = u"9"_s;
    fx.insertGoods(c);

    GoodsFinder find(fx.db(), {true, true});
    EXPECT_EQ(find.find(u"4900000000016"_s)->info.code, u"100000000001"_s); // ＪＡＮ before インストアコード
    EXPECT_EQ(find.find(u"100000000002"_s)->info.code, u"100000000002"_s); // 商品コード before バーコード
    EXPECT_EQ(find.find(u"2100000000029"_s)->info.code, u"100000000002"_s); // in-store code
    EXPECT_EQ(find.find(u"888"_s)->info.code, u"300000000002"_s);           // barcode
    EXPECT_EQ(find.find(u"777"_s)->info.code, u"300000000000"_s);           // the lowest goods code
    const auto x9 = find.find(u"X-9"_s);
    ASSERT_TRUE(x9);
    EXPECT_EQ(x9->state, u"9"_s);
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

TEST(GoodsFinder, SuppliersByCode) {
    storetest::StoreFixture fx;
    GoodsFinder find(fx.db(), {true, true});
    EXPECT_EQ(find.supplier(9)->kind, u"9"_s);
    EXPECT_EQ(find.supplier(2)->code, 2);
    EXPECT_FALSE(find.supplier(3));
}

} // namespace
