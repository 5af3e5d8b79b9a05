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

// Dates and timestamps as Qt writes and reads them: a date bound on the fast path reads back through
// Qt, and what Qt wrote (a QDate, a QDateTime with milliseconds, NULL) reads back on the fast path
// as Qt reads it.
TEST_F(FastStatementTest, DatesAndTimestampsMeetQtBothWays) {
    db.exec(u"CREATE TABLE FastDates (番号 BIGINT PRIMARY KEY, 日 DATE, 時 TIMESTAMP)"_s);
    const QDate day(2008, 5, 1);
    const QDateTime at(QDate(2008, 4, 30), QTime(23, 59, 58, 125));
    db.exec(u"INSERT INTO FastDates (番号, 日, 時) VALUES (1, :Day, :At)"_s,
            {{u":Day"_s, day}, {u":At"_s, at}});
    db.exec(u"INSERT INTO FastDates (番号, 日, 時) VALUES (2, :Day, :At)"_s,
            {{u":Day"_s, QVariant(QMetaType::fromType<QDate>())},
             {u":At"_s, QVariant(QMetaType::fromType<QDateTime>())}});
    core::FastStatement& put = db.fastStatement(u"INSERT INTO FastDates (番号, 日) VALUES (?, ?)"_s);
    put.bind(1, qint64(3));
    put.bind(2, QDate(2027, 1, 2));
    put.exec();
    put.bind(1, qint64(4));
    put.bind(2, QDate());
    put.exec();
    // The years' digits padded to four, at both ends of the range.
    const QDate early(812, 3, 4), last(9999, 12, 31);
    put.bind(1, qint64(5));
    put.bind(2, early);
    put.exec();
    put.bind(1, qint64(6));
    put.bind(2, last);
    put.exec();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM FastDates WHERE 日 = :Day"_s, {{u":Day"_s, early}}).toInt(),
              1);

    core::FastStatement& read = db.fastStatement(u"SELECT 日, 時 FROM FastDates ORDER BY 番号"_s);
    read.exec();
    QSqlQuery qt = db.exec(u"SELECT 日, 時 FROM FastDates ORDER BY 番号"_s);
    const QDate expected[] = {day, QDate(), QDate(2027, 1, 2), QDate(), early, last};
    for (const QDate& want : expected) {
        ASSERT_TRUE(read.next());
        ASSERT_TRUE(qt.next());
        EXPECT_EQ(read.date(0), want);
        EXPECT_EQ(read.date(0), qt.value(0).toDate());
        EXPECT_EQ(read.dateTime(1), qt.value(1).toDateTime());
    }
    EXPECT_FALSE(read.next());
    EXPECT_EQ(db.scalar(u"SELECT 時 FROM FastDates WHERE 番号 = 1"_s).toDateTime(), at);
}

// A date bound on the engine's handle is the value Qt writes for it, from the first year to the
// last four-digit one, and a leap day.
TEST_F(FastStatementTest, BoundDatesAreTheDatesQtWrites) {
    db.exec(u"CREATE TABLE FastDays (番号 BIGINT PRIMARY KEY, ours DATE, qt DATE)"_s);
    const QDate days[] = {QDate(2008, 5, 1), QDate(1, 1, 1), QDate(999, 1, 9), QDate(2024, 2, 29),
                          QDate(9999, 12, 31)};
    core::FastStatement& put = db.fastStatement(u"INSERT INTO FastDays (番号, ours) VALUES (?, ?)"_s);
    for (qint64 n = 0; n < qint64(std::size(days)); ++n) {
        put.bind(1, n);
        put.bind(2, days[n]);
        put.exec();
        db.exec(u"UPDATE FastDays SET qt = :Day WHERE 番号 = :No"_s, {{u":Day"_s, days[n]}, {u":No"_s, n}});
    }
    QSqlQuery q =
        db.exec(u"SELECT ours, qt, CASE WHEN ours = qt THEN 1 ELSE 0 END FROM FastDays ORDER BY 番号"_s);
    for (const QDate& day : days) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toDate(), day);
        EXPECT_EQ(q.value(1).toDate(), day);
        EXPECT_EQ(q.value(2).toInt(), 1) << day.toString(Qt::ISODate).toStdString();
    }
}

// A text parameter bound anew, longer, shorter, empty or after a null, and a statement run
// again on the values it holds, find the rows Qt wrote by the same texts.
TEST_F(FastStatementTest, ReboundTextsFindTheRowsQtWrote) {
    const QString names[] = {u"短"_s, u"ｶﾅ・漢字の長い名前 'quoted' ?"_s, u"a"_s, u""_s, u"𠮷野家"_s};
    for (qint64 n = 0; n < qint64(std::size(names)); ++n)
        db.exec(u"INSERT INTO FastRows (番号, 名前, 済) VALUES (:No, :Name, :Done)"_s,
                {{u":No"_s, n}, {u":Name"_s, names[n]}, {u":Done"_s, false}});
    core::FastStatement& find = db.fastStatement(u"SELECT 番号 FROM FastRows WHERE 名前 = ? AND 番号 >= ?"_s);
    const auto found = [&] {
        find.exec();
        const qint64 n = find.next() ? find.int64(0) : -1;
        find.finish();
        return n;
    };
    find.bind(2, qint64(0));
    for (qint64 n = 0; n < qint64(std::size(names)); ++n) {
        find.bind(1, names[n]);
        EXPECT_EQ(found(), n) << names[n].toStdString();
        EXPECT_EQ(found(), n) << "run again: " << names[n].toStdString();
    }
    find.bindNull(1);
    EXPECT_EQ(found(), -1);
    find.bind(1, names[1]);
    EXPECT_EQ(found(), 1);
}

// A date or timestamp kept as text reads as Qt reads the same text, whatever its form: the
// engines' own forms and the ones Qt also takes or refuses.
TEST_F(FastStatementTest, DateTextsReadAsQtReadsThem) {
    db.exec(u"CREATE TABLE FastTexts (番号 BIGINT PRIMARY KEY, 値 VARCHAR(40))"_s);
    const QString texts[] = {u"2008-05-01"_s,
                             u"2008-02-30"_s,
                             u"2008-05-01T23:59:58"_s,
                             u"2008-05-01T23:59:58.125"_s,
                             u"2008-05-01T24:00:00"_s,
                             u"2008-05-01T12:60:00"_s,
                             u"2008-05-01T12:34:56.5"_s,
                             u"2008-05-01 23:59:58"_s,
                             u"20080501"_s,
                             u"2008-5-1"_s,
                             u"２００８-05-01"_s,
                             u""_s};
    core::FastStatement& put = db.fastStatement(u"INSERT INTO FastTexts (番号, 値) VALUES (?, ?)"_s);
    qint64 n = 0;
    for (const QString& t : texts) {
        put.bind(1, ++n);
        put.bind(2, t);
        put.exec();
    }
    core::FastStatement& read = db.fastStatement(u"SELECT 値 FROM FastTexts ORDER BY 番号"_s);
    read.exec();
    for (const QString& t : texts) {
        ASSERT_TRUE(read.next());
        EXPECT_EQ(read.date(0), QVariant(t).toDate()) << t.toStdString();
        EXPECT_EQ(read.dateTime(0), QVariant(t).toDateTime()) << t.toStdString();
    }
    read.finish();
}

// bindValue() takes the kinds of value the posting's rows carry and binds them as the typed binds
// do: a null of any type is NULL, and so are a null text and an invalid date, as Qt binds them; a
// type it does not write is refused before anything runs.
TEST_F(FastStatementTest, BindsTheRowsValuesAndRefusesOtherTypes) {
    db.exec(u"CREATE TABLE FastValues (番号 BIGINT, 名前 VARCHAR(40), 済 BOOLEAN, 日 DATE)"_s);
    core::FastStatement& put =
        db.fastStatement(u"INSERT INTO FastValues (番号, 名前, 済, 日) VALUES (?, ?, ?, ?)"_s);
    const struct {
        QVariant number, name, done, day;
    } rows[] = {
        {qint64(9'000'000'000), u"ｶﾅ"_s, true, QDate(2008, 5, 1)},
        {int(7), QString(), false, QVariant(QMetaType::fromType<QDate>())},
        {qint64(8), u"x"_s, false, QDate()},
        {QVariant(QMetaType::fromType<qlonglong>()), u""_s, QVariant(QMetaType::fromType<bool>()),
         QDate(2027, 1, 2)},
    };
    for (const auto& r : rows) {
        put.bindValue(1, r.number);
        put.bindValue(2, r.name);
        put.bindValue(3, r.done);
        put.bindValue(4, r.day);
        put.exec();
        EXPECT_EQ(put.rowsAffected(), 1);
    }
    QSqlQuery q = db.exec(u"SELECT 番号, 名前, 済, 日 FROM FastValues"_s);
    for (const auto& r : rows) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).isNull(), r.number.isNull());
        EXPECT_EQ(q.value(0).toLongLong(), r.number.toLongLong());
        EXPECT_EQ(q.value(1).isNull(), r.name.toString().isNull());
        EXPECT_EQ(q.value(1).toString(), r.name.toString());
        EXPECT_EQ(q.value(2).isNull(), r.done.isNull());
        EXPECT_EQ(q.value(2).toBool(), r.done.toBool());
        EXPECT_EQ(q.value(3).toDate(), r.day.toDate());
    }
    q.finish();
    EXPECT_THROW(put.bindValue(1, QVariant(1.5)), DbError);
    EXPECT_THROW(put.bindValue(4, QVariant(QDateTime::currentDateTime())), DbError);
}

// A one-off statement names its result's columns and runs again with new values; two alive at
// once each run their own text, beside a kept statement.
TEST_F(FastStatementTest, OneOffStatementsRunTheirOwnText) {
    insert(1, u"一"_s, true);
    insert(2, u"二"_s, false);
    const auto byNumber = db.oneOffStatement(u"SELECT 名前 AS 名, 番号 FROM FastRows WHERE 番号 = ?"_s);
    const auto done = db.oneOffStatement(u"SELECT 番号 FROM FastRows WHERE 済 = ?"_s);
    core::FastStatement& kept = db.fastStatement(u"SELECT COUNT(*) FROM FastRows WHERE 番号 >= ?"_s);
    ASSERT_EQ(byNumber->columnCount(), 2);
    EXPECT_EQ(byNumber->columnName(0), u"名"_s);
    EXPECT_EQ(byNumber->columnName(1), u"番号"_s);
    for (const qint64 n : {qint64(2), qint64(1)}) {
        byNumber->bind(1, n);
        byNumber->exec();
        ASSERT_TRUE(byNumber->next());
        EXPECT_EQ(byNumber->text(0), n == 1 ? u"一"_s : u"二"_s);
        EXPECT_EQ(byNumber->int64(1), n);
        EXPECT_FALSE(byNumber->next());
    }
    done->bind(1, true);
    done->exec();
    ASSERT_TRUE(done->next());
    EXPECT_EQ(done->int64(0), 1);
    EXPECT_FALSE(done->next());
    kept.bind(1, qint64(1));
    kept.exec();
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.int64(0), 2);
    kept.finish();
}

// rowsAffected() counts what the last INSERT, UPDATE or DELETE changed, none when nothing matched.
TEST_F(FastStatementTest, CountsTheRowsChanged) {
    for (int i = 1; i <= 5; ++i)
        insert(i, u"n"_s, i % 2 == 0);
    core::FastStatement& update = db.fastStatement(u"UPDATE FastRows SET 名前 = ? WHERE 番号 <= ?"_s);
    update.bind(1, u"m"_s);
    update.bind(2, qint64(3));
    update.exec();
    EXPECT_EQ(update.rowsAffected(), 3);
    update.bind(2, qint64(0));
    update.exec();
    EXPECT_EQ(update.rowsAffected(), 0);
    core::FastStatement& remove = db.fastStatement(u"DELETE FROM FastRows WHERE 済 = ?"_s);
    remove.bind(1, true);
    remove.exec();
    EXPECT_EQ(remove.rowsAffected(), 2);
    EXPECT_EQ(rows(), 3);
}

// A program that runs many different texts keeps getting right answers, and the statements the
// connection lets go do not stay prepared on the server.
TEST_F(FastStatementTest, ManyTextsNeitherFailNorPileUpOnTheServer) {
    insert(1, u"a"_s, true);
    for (int i = 0; i < 600; ++i) {
        core::FastStatement& q = db.fastStatement(u"SELECT 番号 + %1 FROM FastRows WHERE 番号 = ?"_s.arg(i));
        q.bind(1, qint64(1));
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.int64(0), 1 + i);
        q.finish();
    }
    if (db.config().engine == core::DatabaseConfig::Engine::Postgres)
        EXPECT_LE(
            db.scalar(u"SELECT COUNT(*) FROM pg_prepared_statements WHERE name LIKE 'fast%'"_s).toLongLong(),
            256);
}

// Inside a pipeline, reads sent one after the other each read back their own rows, and the writes
// sent with them land at the commit; a Qt statement run in the middle sees every write sent before.
TEST_F(FastStatementTest, PipelinedStatementsReadBackTheirOwnRows) {
    insert(1, u"a"_s, true);
    insert(2, u"b"_s, false);
    db.beginWrite();
    core::Database::Pipeline together(db);
    core::FastStatement& put = db.fastStatement(u"INSERT INTO FastRows (番号, 名前, 済) VALUES (?, ?, ?)"_s);
    put.bind(1, qint64(3));
    put.bind(2, u"c"_s);
    put.bind(3, true);
    put.execWrite(1, u"mismatch"_s);
    core::FastStatement& names =
        db.fastStatement(u"SELECT 名前 FROM FastRows WHERE 番号 <= ? ORDER BY 番号"_s);
    names.bind(1, qint64(3));
    names.exec();
    core::FastStatement& count = db.fastStatement(u"SELECT COUNT(*) FROM FastRows WHERE 済 = ?"_s);
    count.bind(1, true);
    count.exec();
    // Read in the other order than sent.
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.int64(0), 2);
    EXPECT_FALSE(count.next());
    QStringList read;
    while (names.next())
        read << names.text(0);
    EXPECT_EQ(read, (QStringList{u"a"_s, u"b"_s, u"c"_s}));

    put.bind(1, qint64(4));
    put.bind(2, u"d"_s);
    put.bind(3, false);
    put.execWrite(1, u"mismatch"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM FastRows"_s).toLongLong(), 4);
    // A statement sent again before its rows were read keeps each answer apart.
    names.bind(1, qint64(1));
    names.exec();
    ASSERT_TRUE(names.next());
    EXPECT_EQ(names.text(0), u"a"_s);
    names.bind(1, qint64(2));
    names.exec();
    names.bind(1, qint64(4));
    names.exec();
    int n = 0;
    while (names.next())
        ++n;
    EXPECT_EQ(n, 4);
    db.commit();
    EXPECT_EQ(rows(), 4);
}

// Writes a pipeline left unanswered at the end of its scope inside a transaction are read before
// the next statement of any kind runs, and a failure among them is not lost on the way.
TEST_F(FastStatementTest, AnswersLeftByAScopeComeBeforeTheNextStatement) {
    db.beginWrite();
    {
        core::Database::Pipeline together(db);
        insert(1, u"a"_s, true);
    }
    core::FastStatement& count = db.fastStatement(u"SELECT COUNT(*) FROM FastRows WHERE 済 = ?"_s);
    count.bind(1, true);
    count.exec();
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.int64(0), 1);
    count.finish();
    // The engine that runs each statement at once fails at the statement itself.
    EXPECT_THROW(
        {
            {
                core::Database::Pipeline together(db);
                insert(1, u"again"_s, true); // the key is taken
            }
            count.exec();
            db.commit();
        },
        DbError);
    db.rollback();
    EXPECT_EQ(rows(), 0);
}

// A statement that fails in the middle of a pipeline fails the commit with the engine's error and
// its statement; nothing sent with it is kept, and the connection takes the next transaction.
TEST_F(FastStatementTest, AFailureInAPipelineRollsTheTransactionBack) {
    insert(1, u"a"_s, true);
    db.beginWrite();
    {
        core::Database::Pipeline together(db);
        // The engine that runs each statement at once fails at the statement itself.
        try {
            insert(2, u"b"_s, false);
            insert(1, u"again"_s, false); // the key is taken
            insert(3, u"c"_s, false);
            db.commit();
            FAIL() << "a transaction with a failed statement was committed";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.text().isEmpty());
            EXPECT_TRUE(e.statement().contains(u"INSERT INTO FastRows"_s));
            EXPECT_EQ(e.cause(), DbError::Cause::Other);
        }
        db.rollback();
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(rows(), 1);
    db.beginWrite();
    insert(2, u"b"_s, false);
    db.commit();
    EXPECT_EQ(rows(), 2);
}

// A write that changes other rows than the caller expects fails the transaction with the caller's
// text before anything is committed, whether the engine checks it at once or at the commit.
TEST_F(FastStatementTest, AWriteOfTheWrongRowCountIsNeverCommitted) {
    for (int i = 1; i <= 3; ++i)
        insert(i, u"n"_s, false);
    const struct {
        qint64 upTo;
        qint64 expected;
        bool fails;
    } cases[] = {{2, 2, false}, {2, 3, true}, {0, 1, true}, {3, core::FastStatement::AnyRows, false}};
    for (const auto& c : cases) {
        db.beginWrite();
        bool failed = false;
        try {
            core::Database::Pipeline together(db);
            core::FastStatement& mark = db.fastStatement(u"UPDATE FastRows SET 済 = ? WHERE 番号 <= ?"_s);
            mark.bind(1, true);
            mark.bind(2, c.upTo);
            mark.execWrite(c.expected, u"件数が合いません"_s);
            insert(10, u"x"_s, false);
            db.commit();
        } catch (const DbError& e) {
            failed = true;
            EXPECT_EQ(e.text(), u"件数が合いません"_s);
            db.rollback();
        }
        EXPECT_EQ(failed, c.fails) << c.upTo << " " << c.expected;
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(rows(), c.fails ? 3 : 4) << c.upTo << " " << c.expected;
        db.exec(u"DELETE FROM FastRows WHERE 番号 = 10"_s);
        db.exec(u"UPDATE FastRows SET 済 = FALSE"_s);
    }
}

// The server ending the session while answers are owed is an error of the statement that waits
// for them, not a wait without end, and the transaction is over.
TEST_F(FastStatementTest, ASessionEndedMidPipelineIsAnError) {
    if (!f.isPostgres())
        GTEST_SKIP() << "an in-process engine has no session to lose";
    insert(1, u"a"_s, true);
    const qint64 pid = db.scalar(u"SELECT pg_backend_pid()"_s).toLongLong();
    core::Database other(db.config(), u"other"_s);
    other.open();
    db.beginWrite();
    core::Database::Pipeline together(db);
    core::FastStatement& count = db.fastStatement(u"SELECT COUNT(*) FROM FastRows WHERE 番号 > ?"_s);
    insert(2, u"b"_s, false);
    other.exec(u"SELECT pg_terminate_backend(:Pid)"_s, {{u":Pid"_s, pid}});
    EXPECT_THROW(
        {
            insert(3, u"c"_s, false);
            count.bind(1, qint64(0));
            count.exec();
            count.next();
            db.commit();
        },
        DbError);
    try {
        db.rollback();
    } catch (const DbError&) {
    }
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(other.scalar(u"SELECT COUNT(*) FROM FastRows"_s).toLongLong(), 1);
}

TEST(FastPlaceholders, NumberedOutsideQuotes) {
    EXPECT_EQ(core::fast::numberedPlaceholders(u"SELECT '?', \"a?\" FROM t WHERE a = ? AND b IN (?, ?)"_s),
              u"SELECT '?', \"a?\" FROM t WHERE a = $1 AND b IN ($2, $3)"_s);
}

} // namespace
