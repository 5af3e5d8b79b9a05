/*
 * Checks the supplier search and the day search against rows written straight into the Hattyu
 * table. The tests lay rows down through the fixture's helper and compare the grouped answer: one
 * entry per slip number, with supplier name, row count and amount, in slip number order. Slip
 * numbers are eight characters of date, one digit that is 0 for an order, and four more digits;
 * rows with 1 or 2 in that place are put in to see them left out. The last test runs the day
 * pattern in its own SQL, so that the pattern alone decides what matches.
 */
#include <procura/SlipSearch.h>

#include <support/StoreFixture.h>

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

// The store has to be declared before the search, because members are built in declaration order
// and the search takes the store's database. GoogleTest makes a new fixture object for every test,
// so the processing numbers start again at 1.
class SlipSearchTest : public ::testing::Test {
protected:
    // Writes one order line. Calls with the same slip number make a slip of several lines, since
    // the processing number is raised for each row and keeps them distinct. The amount is always
    // ordered times price, whatever was received.
    void row(const QString& slip, qint64 supplier, qint64 ordered, qint64 received, qint64 price,
             const QString& supplierName = u"東京商事"_s) {
        store.insert(u"Hattyu"_s, {{u"処理ナンバー"_s, ++m_processingNo},
                                   {u"発注番号"_s, slip},
                                   {u"商品コード"_s, u"100000000001"_s},
                                   {u"発注数"_s, ordered},
                                   {u"発注単価"_s, price},
                                   {u"発注金額"_s, ordered * price},
                                   {u"合計仕入数"_s, received},
                                   {u"仕入先コード"_s, supplier},
                                   {u"仕入先名"_s, supplierName}});
    }

    storetest::StoreFixture store;
    procura::SlipSearch search{store.db()};

private:
    qint64 m_processingNo = 0;
};

} // namespace

TEST_F(SlipSearchTest, SupplierSearchListsOnlySlipsWithAnOutstandingRow) {
    row(u"2008050200031"_s, 12, 4, 1, 500, u"札幌商店"_s);   // written first, listed last: slip number order
    row(u"2008050100020"_s, 12, 10, 10, 100, u"札幌商店"_s); // received in full
    row(u"2008050100020"_s, 12, 3, 3, 100, u"札幌商店"_s);
    // Expected from these three lines: the first is received in full and drops out, leaving two.
    // The amount counts the whole ordered quantity of those two, 6 * 300 + 2 * 50 = 1900, not just
    // the pieces still to come.
    row(u"2008050100021"_s, 12, 10, 10, 100, u"札幌商店"_s); // one line received, one outstanding
    row(u"2008050100021"_s, 12, 6, 2, 300, u"札幌商店"_s);
    row(u"2008050100021"_s, 12, 2, 0, 50, u"札幌商店"_s);
    row(u"2008050100022"_s, 13, 5, 0, 100, u"函館商店"_s); // another supplier
    row(u"2008050120021"_s, 12, 5, 0, 100, u"札幌商店"_s); // a purchase, not an order
    row(u"2008050110021"_s, 12, 5, 0, 100, u"札幌商店"_s); // a cancelled order row

    EXPECT_EQ(search.openOrders(u"12"_s), (QList<procura::SlipSearchRow>{
                                              {u"2008050100021"_s, u"札幌商店"_s, 2, 6 * 300 + 2 * 50},
                                              {u"2008050200031"_s, u"札幌商店"_s, 1, 4 * 500},
                                          }));
    // The supplier code is compared as a number, so "0013" finds supplier 13. An unknown supplier
    // and a text with a quote in it both give an empty list, not an SQL error.
    EXPECT_EQ(search.openOrders(u"0013"_s).size(), 1);
    EXPECT_TRUE(search.openOrders(u"14"_s).isEmpty());
    EXPECT_TRUE(search.openOrders(u"1'"_s).isEmpty());
    EXPECT_EQ(procura::SlipSearch::noOrdersMessage(), u"入力した仕入先の発注はありません"_s);
}

TEST_F(SlipSearchTest, DaySearchListsEveryOrderSlipOfTheDay) {
    row(u"2008050100002"_s, 2, 1, 1, 700, u"大阪物産"_s); // received rows are listed too
    row(u"2008050100001"_s, 1, 3, 0, 100);
    // Second line of the same slip: the day search must add it up to 2 rows and 3 * 100 + 2 * 40 =
    // 380.
    row(u"2008050100001"_s, 1, 2, 0, 40);
    row(u"2008050120001"_s, 1, 3, 0, 100); // the purchase against it
    row(u"2008050200001"_s, 1, 3, 0, 100); // the next day
    row(u"2008043000001"_s, 1, 3, 0, 100);

    EXPECT_EQ(search.daySlips(u"20080501"_s), (QList<procura::SlipSearchRow>{
                                                  {u"2008050100001"_s, u"東京商事"_s, 2, 380},
                                                  {u"2008050100002"_s, u"大阪物産"_s, 1, 700},
                                              }));
    EXPECT_TRUE(search.daySlips(u"20080503"_s).isEmpty());
}

TEST_F(SlipSearchTest, TypedWildcardsMatchLiterally) {
    row(u"2008050100001"_s, 1, 1, 0, 100);
    // Not a real date: the "_" stands where a digit belongs, so that a typed "_" has exactly one
    // row to find. The next row does the same for "%" and "!".
    row(u"2008050_00001"_s, 1, 1, 0, 100);
    row(u"200805%!00001"_s, 1, 1, 0, 100);
    struct Case {
        QString text;
        QStringList slips;
    };
    // Each text has eight characters, the length of a date. As a raw pattern "2008050%" would also
    // fit 2008050100001, yet it must find nothing, as no slip holds a "%" in that place.
    const Case cases[] = {
        {u"2008050_"_s, {u"2008050_00001"_s}},
        {u"2008050%"_s, {}},
        {u"200805%!"_s, {u"200805%!00001"_s}},
        {u"%%%%%%%%"_s, {}},
        {u"________"_s, {}},
        {u"2008050'"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QStringList found;
        for (const procura::SlipSearchRow& r : search.daySlips(c.text))
            found << r.slipNo;
        EXPECT_EQ(found, c.slips);
    }
    // The headings stand in the same order as the fields of a result row: slip number, supplier
    // name, row count, amount.
    EXPECT_EQ(procura::SlipSearch::columnNames(),
              (QStringList{u"発注番号"_s, u"仕入先名"_s, u"商品数"_s, u"発注金額"_s}));
}

// The pattern of the day search on its own, without the slip number range beside it: a typed "%"
// or "_" matches only itself. Unescaped, "2008%501" would take in the slips of 2008/05/01.
TEST_F(SlipSearchTest, DayPatternMatchesTheTypedTextLiterally) {
    row(u"2008050100012"_s, 1, 1, 0, 100);
    row(u"2008%50100013"_s, 1, 1, 0, 100);
    row(u"2008_50100014"_s, 1, 1, 0, 100);
    const auto matching = [&](const QString& pattern) {
        // The doubled backslash is C++ escaping; the SQL receives a single one, the same character
        // that dayPattern puts before a typed wildcard. The two must agree or the escaped patterns
        // would match nothing.
        QSqlQuery q = store.db().exec(u"SELECT 発注番号 FROM Hattyu WHERE 発注番号 LIKE :P ESCAPE '\\' "
                                      u"ORDER BY 発注番号"_s,
                                      {{u":P"_s, pattern}});
        QStringList found;
        while (q.next())
            found << q.value(0).toString();
        return found;
    };
    EXPECT_EQ(matching(u"2008%5010%"_s).size(), 3) << "unescaped, the pattern takes in every row";
    // dayPattern escapes the typed text, then adds "0%": the order digit and an open end. Only
    // that last "%" stays a wildcard.
    EXPECT_EQ(SlipSearch::dayPattern(u"2008%501"_s), u"2008\\%5010%"_s);
    EXPECT_EQ(matching(SlipSearch::dayPattern(u"2008%501"_s)), QStringList{u"2008%50100013"_s});
    EXPECT_EQ(matching(SlipSearch::dayPattern(u"2008_501"_s)), QStringList{u"2008_50100014"_s});
    EXPECT_EQ(matching(SlipSearch::dayPattern(u"20080501"_s)), QStringList{u"2008050100012"_s});
}
