#include <core/orders/GoodsLookup.h>
#include <procura/SlipSearch.h>
#include <procura/GoodsSearch.h>
#include <scanload/GoodsFinder.h>

#include <support/StoreFixture.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Texts that would change a statement, or what a LIKE pattern matches, were they not bound and
// escaped: each is typed into the search and code fields and must find exactly the goods whose
// field begins with it, character for character.
const QStringList Hostile{
    u"'"_s,
    u"''"_s,
    u"%"_s,
    u"_"_s,
    u"50%"_s,
    u"a_b"_s,
    u"\\"_s,
    u"\\%"_s,
    u"--"_s,
    u";"_s,
    u"\""_s,
    u"' OR '1'='1"_s,
    u"'; DROP TABLE GoodsMst; --"_s,
    u"*"_s,
    u"(+)"_s,
    u"[a]"_s,
};

// The goods of the test: for each hostile text one whose name, kana and model begin with it, and
// decoys that a wildcard or a dropped quote would let in.
std::vector<storetest::Goods> hostileGoods() {
    std::vector<storetest::Goods> goods;
    int n = 0;
    const auto add = [&](const QString& text) {
        storetest::Goods g;
        g.code = u"300%1"_s.arg(++n, 9, 10, QChar(u'0'));
        g.name = text + u"品"_s;
        g.kana = text + u"ｶﾅ"_s;
        g.kataban1 = text + u"M"_s;
        goods.push_back(g);
    };
    for (const QString& h : Hostile)
        add(h);
    for (const QString& decoy : {u"50X"_s, u"axb"_s, u"X"_s, u"a"_s, u"1"_s, u"OR"_s})
        add(decoy);
    return goods;
}

TEST(HostileText, SearchesMatchTheTypedTextLiterally) {
    storetest::StoreFixture f;
    const std::vector<storetest::Goods> goods = hostileGoods();
    for (const storetest::Goods& g : goods)
        f.insertGoods(g);
    const qint64 goodsBefore = f.count(u"GoodsMst"_s);

    struct FieldCase {
        procura::GoodsSearch::Field field;
        QString storetest::Goods::*member;
    };
    for (const FieldCase& c : {FieldCase{procura::GoodsSearch::Field::Name, &storetest::Goods::name},
                               FieldCase{procura::GoodsSearch::Field::Kana, &storetest::Goods::kana},
                               FieldCase{procura::GoodsSearch::Field::Model, &storetest::Goods::kataban1}}) {
        for (const QString& h : Hostile) {
            SCOPED_TRACE(h.toStdString() + " in field " + std::to_string(int(c.field)));
            QStringList expected;
            for (const storetest::Goods& g : goods)
                if ((g.*c.member).startsWith(h))
                    expected << g.code;
            procura::GoodsSearch search(f.db());
            ASSERT_TRUE(search.start(c.field, h));
            QStringList found;
            for (const procura::GoodsSearch::Row& r : search.fetch(1000))
                found << r.code;
            found.sort();
            expected.sort();
            EXPECT_EQ(found, expected);
        }
    }

    // The slip number field's day search and the supplier search.
    f.insertOrderLine({1, u"2008050100001"_s, u"100000000001"_s, u"x"_s, 1, 0, 10});
    procura::SlipSearch slips(f.db());
    for (const QString& h : Hostile) {
        SCOPED_TRACE(h.toStdString());
        EXPECT_TRUE(slips.daySlips(h).isEmpty());
        EXPECT_TRUE(slips.openOrders(h).isEmpty());
    }

    // Code fields: the order entry's lookup and the handheld import's finder.
    orders::GoodsLookup lookup(f.db());
    scanload::GoodsFinder finder(f.db(), {});
    for (const QString& h : Hostile) {
        SCOPED_TRACE(h.toStdString());
        const orders::LookupResult r = lookup.find(h, orders::Mode::Order);
        EXPECT_NE(r.status, orders::LookupResult::Status::Found);
        EXPECT_TRUE(lookup.candidates(h).isEmpty());
        EXPECT_FALSE(finder.find(h).has_value());
    }
    EXPECT_EQ(f.count(u"GoodsMst"_s), goodsBefore);
}

} // namespace
