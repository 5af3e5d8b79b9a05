/*
 * Runs prefix searches over goods by kana, name and model, and exact searches by supplier number,
 * against a store database seeded with look-alike rows. Most tests go through codes(), which
 * starts a search and drains it in small fetches, so they check the matching, the order of rows
 * and the joins between fetches together. Tests that need the raw rows, the end state or a refused
 * start drive a GoodsSearch directly. Expected lists also include goods the store fixture brings
 * itself, so changing its stock changes them.
 */
#include <procura/GoodsSearch.h>
#include <support/StoreFixture.h>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure output as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using procura::GoodsSearch;
using Field = GoodsSearch::Field;

namespace {

// googletest builds a new object for each test, so every test has its own f and rows added in one
// are not expected in another.
class GoodsSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Codes run against the kana order, so the two orders cannot be mistaken for each other.
        add(u"900000000001"_s, u"ﾎﾟﾝｽﾞ"_s, u"Tom's チョコ"_s, u"A_B-1"_s, 3);
        add(u"900000000002"_s, u"ﾎﾟｯｷｰ"_s, u"Tom'sX"_s, u"AxB-1"_s, 3);
        // A decoy: "Tom s" must stay out of a search for "Tom's", and "A%B" out of one for "A_".
        add(u"900000000003"_s, u"ﾎﾟ"_s, u"Tom s"_s, u"A%B"_s, 3);
        add(u"900000000004"_s, u"ﾎﾃﾙ"_s, u"50%OFF"_s, QString(), 3);
        // Same kana as 900000000002, so the order between the two shows that ties fall back to the
        // goods code.
        add(u"900000000005"_s, u"ﾎﾟｯｷｰ"_s, u"50xOFF"_s, QString(), 4);
        // The only goods found by an empty kana or name search, so the fixture's own goods must
        // keep both filled.
        add(u"900000000006"_s, QString(), QString(), QString(), 4);
    }
    void add(const QString& code, const QString& kana, const QString& name, const QString& model,
             qint64 shiire) {
        storetest::Goods g;
        g.code = code;
        g.kana = kana;
        g.name = name;
        g.kataban1 = model;
        g.shiire = shiire;
        f.insertGoods(g);
    }
    // Every row of a search, read a few at a time as the grid scrolls.
    QStringList codes(Field field, const QString& text, int screen = 2) {
        // The loop ends only through atEnd(), so fetch() has to move the search on each time. A
        // failed start is recorded but does not stop the helper.
        GoodsSearch s(f.db());
        QString error;
        EXPECT_TRUE(s.start(field, text, &error)) << error.toStdString();
        QStringList all;
        while (!s.atEnd())
            for (const GoodsSearch::Row& r : s.fetch(screen))
                all << r.code;
        return all;
    }

    storetest::StoreFixture f;
};

} // namespace

TEST_F(GoodsSearchTest, KanaPrefixInKanaOrder) {
    EXPECT_EQ(codes(Field::Kana, u"ﾎﾟ"_s),
              (QStringList{u"900000000003"_s, u"900000000002"_s, u"900000000005"_s, u"100000000002"_s,
                           u"900000000001"_s}));
    // One row per fetch puts a join between the two goods with equal kana, where a row could be
    // lost or repeated.
    EXPECT_EQ(codes(Field::Kana, u"ﾎﾟ"_s, 100), codes(Field::Kana, u"ﾎﾟ"_s, 1)) << "screens join up";

    GoodsSearch s(f.db());
    ASSERT_TRUE(s.start(Field::Kana, u"ﾎﾟｯ"_s));
    const QList<GoodsSearch::Row> rows = s.fetch();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (GoodsSearch::Row{u"900000000002"_s, u"ﾎﾟｯｷｰ"_s, u"Tom'sX"_s, QString(), u"AxB-1"_s}));
    EXPECT_TRUE(s.atEnd());
    EXPECT_TRUE(s.fetch().isEmpty());

    EXPECT_EQ(codes(Field::Kana, QString()), (QStringList{u"900000000006"_s})) << "empty: goods without kana";
}

TEST_F(GoodsSearchTest, TypedTextIsMatchedAsCharacters) {
    struct Case {
        Field field;
        QString text;
        QStringList codes;
    };
    // Each text has a near miss that a wildcard reading would let in: "50%" must not find
    // "50xOFF", nor "A_" find "AxB-1".
    const Case cases[] = {
        {Field::Name, u"Tom's"_s, {u"900000000001"_s, u"900000000002"_s}},
        {Field::Name, u"Tom'"_s, {u"900000000001"_s, u"900000000002"_s}},
        {Field::Name, u"50%"_s, {u"900000000004"_s}},
        {Field::Name, u"'; DROP TABLE GoodsMst; --"_s, {}},
        {Field::Model, u"A_"_s, {u"900000000001"_s}},
        {Field::Model, u"A%"_s, {u"900000000003"_s}},
        {Field::Model, u"A!"_s, {}},
        {Field::Model, u"LR6"_s, {u"200000000001"_s}},
        {Field::Model, u"lr6"_s, {}}, // a prefix is compared exactly, on both engines
        {Field::Name, QString(), {u"900000000006"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(c.field, c.text), c.codes) << c.text.toStdString();
    // Six goods from SetUp and five of the fixture's: the text with DROP TABLE was only compared,
    // never run.
    EXPECT_EQ(f.count(u"GoodsMst"_s), 11);
}

// The name search reads by the text's first one or two characters, counted as the engines count
// them: a character outside the basic plane is one character, not two.
TEST_F(GoodsSearchTest, NamePrefixOfAnyLengthAndOfWideCharacters) {
    // U+20BB7 takes two UTF-16 units in a QString, so a prefix cut by QChar count would be one
    // character short. The third name starts with a different character of similar shape and must
    // not match.
    add(u"900000000010"_s, QString(), u"\U00020BB7野家 弁当"_s, QString(), 3);
    add(u"900000000011"_s, QString(), u"\U00020BB7田 茶"_s, QString(), 3);
    add(u"900000000012"_s, QString(), u"吉野 茶"_s, QString(), 3);
    struct Case {
        QString text;
        QStringList codes;
    };
    const Case cases[] = {
        {u"T"_s, {u"900000000001"_s, u"900000000002"_s, u"900000000003"_s}},
        {u"To"_s, {u"900000000001"_s, u"900000000002"_s, u"900000000003"_s}},
        {u"Tom's "_s, {u"900000000001"_s}},
        {u"\U00020BB7"_s, {u"900000000010"_s, u"900000000011"_s}},
        {u"\U00020BB7野"_s, {u"900000000010"_s}},
        {u"\U00020BB7野家 弁"_s, {u"900000000010"_s}},
        {u"吉"_s, {u"900000000012"_s}},
        {u"5"_s, {u"900000000004"_s, u"900000000005"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(Field::Name, c.text), c.codes) << c.text.toStdString();
}

TEST_F(GoodsSearchTest, SupplierSearch) {
    EXPECT_EQ(codes(Field::Supplier, u"4"_s), (QStringList{u"900000000005"_s, u"900000000006"_s}));
    EXPECT_EQ(codes(Field::Supplier, u"77"_s), QStringList());

    // An empty box lists every goods, in goods code order.
    const QStringList all = codes(Field::Supplier, QString(), 3);
    // Eleven rows in fetches of three also leave a short last fetch of two.
    ASSERT_EQ(all.size(), 11);
    QStringList sorted = all;
    sorted.sort();
    EXPECT_EQ(all, sorted);

    GoodsSearch s(f.db());
    QString error;
    // Text that is not a number is refused with a message, and the search then yields no rows.
    EXPECT_FALSE(s.start(Field::Supplier, u"1a"_s, &error));
    EXPECT_EQ(error, GoodsSearch::notNumberMessage(u"1a"_s));
    EXPECT_TRUE(s.fetch().isEmpty());
}

TEST_F(GoodsSearchTest, PrefixManyGoodsShareComesInGoodsCodeOrder) {
    // More goods than DenseMatches share the prefix; codes are inserted out of order.
    const int n = int(GoodsSearch::DenseMatches) + 50;
    {
        core::WriteTransaction tx(f.db());
        for (int i = 0; i < n; ++i) {
            // Holds as long as n is not a multiple of the prime 7919; otherwise codes would
            // repeat.
            const int k = (i * 7919) % n; // a permutation of 0..n-1
            // Zero padding to 11 digits makes text order equal number order. Names count down as
            // codes go up (k = 0 gets number n, k = n - 1 gets 1), so name order cannot pass for
            // code order.
            f.insert(u"GoodsMst"_s, {{u"商品コード"_s, u"5%1"_s.arg(k, 11, 10, QChar(u'0'))},
                                     {u"商品名"_s, u"共通品%1"_s.arg(n - k)}});
        }
        tx.commit();
    }
    const QStringList all = codes(Field::Name, u"共通"_s, 500);
    ASSERT_EQ(all.size(), n);
    EXPECT_EQ(all.front(), u"500000000000"_s);
    EXPECT_EQ(all.back(), u"5%1"_s.arg(n - 1, 11, 10, QChar(u'0')));
    QStringList sorted = all;
    sorted.sort();
    EXPECT_EQ(all, sorted);
    // The sum needs n from 1999 to 9999, so it depends on DenseMatches.
    EXPECT_EQ(codes(Field::Name, u"共通品1"_s, 500).size(), 1 + 10 + 100 + 1000)
        << "1, 10-19, 100-199, 1000-1999";
}
