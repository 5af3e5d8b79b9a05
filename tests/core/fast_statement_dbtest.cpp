#include <core/FastStatement.h>
#include <support/StoreFixture.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using core::DbError;

namespace {

class FastStatementTest : public ::testing::Test {
protected:
    storetest::StoreFixture f;
    core::Database& db = f.db();

    void SetUp() override {
        db.exec(u"CREATE TABLE FastRows (番号 BIGINT PRIMARY KEY, 名前 VARCHAR(40), 済 BOOLEAN)"_s);
    }
    qint64 rows() { return db.scalar(u"SELECT COUNT(*) FROM FastRows"_s).toLongLong(); }
    void insert(qint64 n, const QString& name, bool done) {
        core::FastStatement& s =
            db.fastStatement(u"INSERT INTO FastRows (番号, 名前, 済) VALUES (?, ?, ?)"_s);
        s.bind(1, n);
        s.bind(2, name);
        s.bind(3, done);
        s.exec();
    }
};

// Values bound on the engine's handle land as Qt reads them, inside the program's transaction;
// rows read back with every type, a null text among them; "?" inside a quoted text stays text.
TEST_F(FastStatementTest, BindsAndReadsInTheProgramsTransaction) {
    db.beginWrite();
    insert(1, u"ｶﾅ・漢字 'quoted' ?"_s, true);
    insert(2, QString(), false);
    insert(9'000'000'000, u""_s, false);
    db.commit();
    EXPECT_EQ(db.scalar(u"SELECT 名前 FROM FastRows WHERE 番号 = 1"_s).toString(), u"ｶﾅ・漢字 'quoted' ?"_s);
    EXPECT_TRUE(db.scalar(u"SELECT 名前 FROM FastRows WHERE 番号 = 2"_s).isNull());

    core::FastStatement& read = db.fastStatement(
        u"SELECT 番号, 名前, 済, '?' FROM FastRows WHERE 番号 >= ? AND 名前 IS NOT DISTINCT FROM 名前 ORDER BY 番号"_s);
    read.bind(1, qint64(1));
    read.exec();
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.int64(0), 1);
    EXPECT_EQ(read.text(1), u"ｶﾅ・漢字 'quoted' ?"_s);
    EXPECT_TRUE(read.boolean(2));
    EXPECT_EQ(read.text(3), u"?"_s);
    ASSERT_TRUE(read.next());
    EXPECT_TRUE(read.isNull(1));
    EXPECT_TRUE(read.text(1).isNull());
    EXPECT_FALSE(read.boolean(2));
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.int64(0), 9'000'000'000);
    EXPECT_FALSE(read.isNull(1));
    EXPECT_FALSE(read.next());
    read.finish();

    // A rolled-back transaction takes its fast rows with it.
    db.beginWrite();
    insert(3, u"x"_s, true);
    db.rollback();
    EXPECT_EQ(rows(), 3);
}

// The engine's refusals come back as DbError with its text; the statement is usable afterwards.
TEST_F(FastStatementTest, RefusalsThrowTheEnginesError) {
    insert(1, u"a"_s, true);
    try {
        insert(1, u"again"_s, true);
        FAIL() << "a second row of the same key was taken";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_TRUE(e.statement().contains(u"INSERT INTO FastRows"_s));
    }
    EXPECT_THROW(db.fastStatement(u"SELECT nothing FROM FastRows WHERE 番号 = ?"_s), DbError);
    insert(2, u"b"_s, false);
    EXPECT_EQ(rows(), 2);
}

// A Qt statement whose rows were not all read does not block the fast one, and after the
// connection is closed and opened again the statement is made anew.
TEST_F(FastStatementTest, LivesBesideQtStatementsAndAReopenedConnection) {
    for (int i = 1; i <= 50; ++i)
        insert(i, u"n"_s + QString::number(i), i % 2 == 0);
    QSqlQuery q = db.exec(u"SELECT 番号 FROM FastRows ORDER BY 番号"_s);
    ASSERT_TRUE(q.next());
    core::FastStatement& one = db.fastStatement(u"SELECT 名前 FROM FastRows WHERE 番号 = ?"_s);
    one.bind(1, qint64(7));
    one.exec();
    ASSERT_TRUE(one.next());
    EXPECT_EQ(one.text(0), u"n7"_s);
    one.finish();
    q.finish();

    db.close();
    db.open();
    core::FastStatement& again = db.fastStatement(u"SELECT 名前 FROM FastRows WHERE 番号 = ?"_s);
    again.bind(1, qint64(8));
    again.exec();
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.text(0), u"n8"_s);
}

TEST(FastPlaceholders, NumberedOutsideQuotes) {
    EXPECT_EQ(core::fast::numberedPlaceholders(u"SELECT '?', \"a?\" FROM t WHERE a = ? AND b IN (?, ?)"_s),
              u"SELECT '?', \"a?\" FROM t WHERE a = $1 AND b IN ($2, $3)"_s);
}

} // namespace
