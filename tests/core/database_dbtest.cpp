/*
 * Runs the store database layer against a real engine, PostgreSQL or SQLite, and expects the same
 * answers from both. Each fixture test works on the store that the fixture sets up, writes its
 * order rows there and reads them back through SQL or the order store. Where locking, opening or
 * time zones matter, a test opens a second connection from the same settings under another name.
 * The last test needs no store, since it checks the mapping from engine error codes to causes.
 */
#include <core/Schema.h>
#include <core/SlipNumber.h>
#include <core/orders/OrderStore.h>
#include <support/StoreFixture.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <ctime>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    // Must stay declared before db, because members are initialised in declaration order and db
    // refers to a connection that f hands out.
    storetest::StoreFixture f;
    Database& db = f.db();

    // A missing or invalid torikomi is bound as a null that still carries the date type, so the
    // row has no 取込日 at all.
    void insertHattyu(qint64 number, const QString& slipNo, QDate torikomi = {}) {
        f.insert(u"Hattyu"_s, {{u"処理ナンバー"_s, number},
                               {u"発注番号"_s, slipNo},
                               {u"商品コード"_s, u"100000000001"_s},
                               {u"取込日"_s, torikomi.isValid() ? QVariant(torikomi)
                                                                : QVariant(QMetaType(QMetaType::QDate))},
                               {u"発注数"_s, qint64(1)},
                               {u"合計仕入数"_s, qint64(0)}});
    }
    QString nameOf(const QString& code) {
        return db.scalar(u"SELECT 商品名 FROM GoodsMst WHERE 商品コード = :Code"_s, {{u":Code"_s, code}})
            .toString();
    }
};

TEST_F(DatabaseTest, OpenFailureNamesTheDatabase) {
    DatabaseConfig cfg = f.dbConfig();
    // Each engine needs its own way to fail: PostgreSQL refuses an unknown database name, while
    // SQLite would create a missing file but not the missing directory above it.
    if (f.isPostgres())
        cfg.name = u"no_such_store"_s;
    else
        cfg.path = f.root() + u"/missing/VMPOS.sqlite"_s;
    Database other(cfg, u"open_failure"_s);
    try {
        other.open();
        FAIL() << "opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(u"店舗データベースを開けません："_s + cfg.describe() + u'\n'))
            << e.what();
        EXPECT_TRUE(e.text().contains(f.isPostgres() ? u"no_such_store"_s : u"missing"_s)) << e.what();
    }
    EXPECT_FALSE(other.isOpen());
    // A refused statement carries the engine's text and the statement.
    try {
        db.exec(u"SELECT nothing FROM Hattyu"_s);
        FAIL() << "accepted";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_EQ(e.statement(), u"SELECT nothing FROM Hattyu"_s);
    }
}

TEST_F(DatabaseTest, ProcessingNumberIsMaxPlusOne) {
    EXPECT_EQ(orders::OrderStore(db).nextProcessingNumber(), 1);
    // The numbers go in out of order so that the maximum differs from other guesses: 17 gives 18,
    // whereas the last row would give 10 and the row count 4.
    insertHattyu(5, u"2008050100001"_s);
    insertHattyu(17, u"2008050100002"_s);
    insertHattyu(9, u"2008050100003"_s);
    WriteTransaction tx(db);
    EXPECT_EQ(orders::OrderStore(db).nextProcessingNumber(), 18);
    tx.commit();
}

TEST_F(DatabaseTest, BoundTextMatchesLiterally) {
    storetest::Goods g;
    g.code = u"900000000001"_s;
    // The two names differ just where this one has % and _, so a pattern that treats those as
    // wildcards matches both rows and an escaped one matches a single row.
    g.name = u"O'Reilly \"100%\" a_b; --"_s;
    f.insertGoods(g);
    g.code = u"900000000002"_s;
    g.name = u"O'Reilly \"100X\" aXb; --"_s;
    f.insertGoods(g);

    EXPECT_EQ(db.scalar(u"SELECT 商品コード FROM GoodsMst WHERE 商品名 = :Name"_s,
                        {{u":Name"_s, u"O'Reilly \"100%\" a_b; --"_s}})
                  .toString(),
              u"900000000001"_s);

    // The doubled backslash is C++ escaping; the engine sees ESCAPE '\' with one backslash, the
    // character likeEscaped() puts before wildcards.
    const auto likeCount = [&](const QString& pattern) {
        return db
            .scalar(u"SELECT COUNT(*) FROM GoodsMst WHERE 商品名 LIKE :Pat ESCAPE '\\'"_s,
                    {{u":Pat"_s, pattern}})
            .toInt();
    };
    EXPECT_EQ(likeCount(likeEscaped(u"O'Reilly \"100%"_s) + u'%'), 1);
    EXPECT_EQ(likeCount(u'%' + likeEscaped(u"a_b"_s) + u'%'), 1);
    EXPECT_EQ(likeCount(u"O'Reilly \"100%"_s), 2); // unescaped, % is a wildcard
    // SQLite's LIKE ignores ASCII case unless told otherwise, so a zero here depends on how the
    // connection was set up.
    EXPECT_EQ(likeCount(u"o'reilly%"_s), 0);       // case-sensitive on both engines
    // The escape character has to be escaped too, or the pattern would read the backslash as
    // belonging to the b.
    EXPECT_EQ(likeEscaped(u"a\\b"_s), u"a\\\\b"_s);
    EXPECT_EQ(likeEscaped(u"a%b_c!d'"_s), u"a\\%b\\_c!d'"_s); // "!" and quotes are plain text
    EXPECT_EQ(likeEscaped(QString()), QString());
}

TEST_F(DatabaseTest, TextOrderAsTheEngineReports) {
    // The test clusters are created with the C collation; SQLite compares BINARY.
    EXPECT_TRUE(db.sortsByCodePoint());
}

TEST_F(DatabaseTest, FailedPostingLeavesNothingWritten) {
    {
        WriteTransaction tx(db);
        // Declared after tx, so the query is destroyed first and is gone by the time the
        // transaction rolls back.
        QSqlQuery q = db.prepare(
            u"INSERT INTO Hattyu (処理ナンバー, 発注番号, 行番号) VALUES (:No, :HatsuNo, :Line)"_s);
        for (int line = 1; line <= 200; ++line) {
            // Line 101 takes the number of line 100: the engine refuses the duplicate key.
            q.bindValue(u":No"_s, qint64(line == 101 ? 100 : line));
            q.bindValue(u":HatsuNo"_s, u"2008050100001"_s);
            q.bindValue(u":Line"_s, qint64(line));
            if (line <= 100) {
                Database::run(q);
            } else {
                EXPECT_THROW(Database::run(q), DbError);
                // PostgreSQL refuses further statements in a transaction after an error, so the
                // loop stops at the first failure and leaves the scope without a commit.
                break;
            }
        }
    } // rolled back here
    EXPECT_FALSE(db.inTransaction());
    // Zero, not 100: the rows accepted before the duplicate go with the rollback as well.
    EXPECT_EQ(f.count(u"Hattyu"_s), 0);

    // The connection stays usable and a whole posting is written.
    WriteTransaction tx(db);
    for (int line = 1; line <= 200; ++line)
        insertHattyu(line, u"2008050100001"_s);
    tx.commit();
    EXPECT_EQ(f.count(u"Hattyu"_s), 200);
}

TEST_F(DatabaseTest, WriteTransactionHoldsTheEngineWriteLock) {
    Database other(f.dbConfig(), u"second_station"_s);
    other.open();
    // The second connection gives up at once instead of waiting for the lock.
    other.exec(f.isPostgres() ? u"SET lock_timeout = 100"_s : u"PRAGMA busy_timeout=0"_s);
    db.beginWrite();
    try {
        other.beginWrite();
        ADD_FAILURE() << "the second connection took the write lock";
    } catch (const DbError& e) {
        EXPECT_EQ(e.cause(), DbError::Cause::Busy) << e.what(); // the engine's "locked", by its code
    }
    // A refused beginWrite() must not leave the connection marked as inside a transaction, since
    // the same connection begins again below.
    EXPECT_FALSE(other.inTransaction());
    insertHattyu(1, u"2008050100001"_s);
    db.commit();
    // The lock is gone with the commit, and the committed row is visible to the other connection.
    other.beginWrite();
    EXPECT_EQ(orders::OrderStore(other).nextProcessingNumber(), 2);
    other.rollback();
    EXPECT_THROW(db.commit(), DbError); // nothing to commit
}

TEST_F(DatabaseTest, DeleteOldRowsKeepsTheLastDays) {
    const QDate today(2008, 5, 1);
    // With 30 days kept, the boundary is 2008-04-01: a row of that date stays and one of
    // 2008-03-31 goes.
    insertHattyu(1, u"2008040100001"_s, today.addDays(-30)); // exactly 30 days old: kept
    insertHattyu(2, u"2008033100001"_s, today.addDays(-31)); // deleted
    insertHattyu(3, u"2007010100001"_s, QDate(2007, 1, 1));  // deleted
    insertHattyu(4, u"2008050100001"_s, today);
    // A null date compared with the boundary is neither older nor newer, so the row is not picked
    // for deletion.
    insertHattyu(5, u"2008050100002"_s); // no 取込日: kept

    // Zero or negative days delete nothing. Taken literally, 0 would move the boundary to today
    // and remove rows 1 to 3.
    EXPECT_EQ(orders::OrderStore(db).deleteOldRows(today, 0), 0);
    EXPECT_EQ(orders::OrderStore(db).deleteOldRows(today, -5), 0);
    EXPECT_EQ(f.count(u"Hattyu"_s), 5);
    EXPECT_EQ(orders::OrderStore(db).deleteOldRows(today, 30), 2);
    QSqlQuery q = db.exec(u"SELECT 処理ナンバー FROM Hattyu ORDER BY 処理ナンバー"_s);
    QList<qint64> left;
    while (q.next())
        left << q.value(0).toLongLong();
    EXPECT_EQ(left, (QList<qint64>{1, 4, 5}));
}

TEST_F(DatabaseTest, JapaneseNamesWorkQuotedAndUnquoted) {
    // PostgreSQL folds unquoted names to lower case, so the full-width letters must come through
    // unchanged for the quoted and bare spellings to reach the same column.
    db.exec(u"INSERT INTO Shop (\"ＳＨＯＰコード\", 店舗名, \"通信用ＴＥＬ\") VALUES (:Code, :Name, :Tel)"_s,
            {{u":Code"_s, u"0003"_s}, {u":Name"_s, u"～東口店～"_s}, {u":Tel"_s, u"03-1111-2222"_s}});
    QSqlQuery q = db.exec(
        u"SELECT ＳＨＯＰコード, \"店舗名\", 通信用ＴＥＬ AS 電話 FROM shop WHERE \"ＳＨＯＰコード\" = :Code"_s,
        {{u":Code"_s, u"0003"_s}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.record().fieldName(0), u"ＳＨＯＰコード"_s);
    EXPECT_EQ(q.record().fieldName(1), u"店舗名"_s);
    EXPECT_EQ(q.record().fieldName(2), u"電話"_s);
    EXPECT_EQ(q.value(u"店舗名"_s).toString(), u"～東口店～"_s);
    EXPECT_EQ(q.value(u"電話"_s).toString(), u"03-1111-2222"_s);

    // Table names in any case; full-width and ASCII digits are different fields.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM SHOP"_s).toInt(), 3);
    EXPECT_EQ(
        db.scalar(u"SELECT 型番１ FROM GoodsMst WHERE 商品コード = :C"_s, {{u":C"_s, u"100000000001"_s}})
            .toString(),
        u"CH-100"_s);
    // GoodsMst spells this column with a full-width digit and Hattyu with an ASCII one. Hattyu is
    // empty here, but the engine resolves column names before it looks at rows.
    EXPECT_THROW(db.exec(u"SELECT 型番1 FROM GoodsMst"_s), DbError);
    EXPECT_NO_THROW(db.exec(u"SELECT 型番1, substr(発注番号, 9, 1) FROM Hattyu"_s));
}

TEST_F(DatabaseTest, DatesBooleansAndIntegersRoundTrip) {
    // The amount is beyond 32 bits, so a narrowing anywhere on the way would show. 中止日 is left out
    // and must read back as null.
    f.insert(u"Hattyu"_s, {{u"処理ナンバー"_s, qint64(1)},
                           {u"発注番号"_s, u"2008050100001"_s},
                           {u"取込日"_s, QDate(2008, 5, 1)},
                           {u"発注金額"_s, qint64(9'000'000'000)},
                           {u"検品済フラグ"_s, false},
                           {u"印刷済みフラグ"_s, true}});
    // Both bounds are the same day, so the row is found only if each comparison includes its
    // bound. Position 9 counts from one: in 2008050100001 it is the 0 after the eight date digits.
    QSqlQuery q =
        db.exec(u"SELECT 取込日, 発注金額, 検品済フラグ, 印刷済みフラグ, 中止日 FROM Hattyu "
                u"WHERE 取込日 >= :From AND 取込日 <= :To AND 検品済フラグ = FALSE AND 中止日 IS NULL "
                u"AND substr(発注番号, 9, 1) = '0'"_s,
                {{u":From"_s, QDate(2008, 5, 1)}, {u":To"_s, QDate(2008, 5, 1)}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate(2008, 5, 1));
    EXPECT_EQ(q.value(1).toLongLong(), 9'000'000'000);
    EXPECT_FALSE(q.value(2).toBool());
    EXPECT_TRUE(q.value(3).toBool());
    EXPECT_TRUE(q.value(4).isNull());

    // The shop's zone, which need not be the server's (the test cluster runs in its machine's zone).
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    // Opened after the zone change, because db was already open under the previous zone.
    Database tokyo(f.dbConfig(), u"tokyo"_s);
    tokyo.open();
    // Tokyo is nine hours ahead of UTC, so a conversion on the way would store 09:05:30. In the
    // text form the date and separator take 11 characters, so the time starts at the 12th.
    const QDateTime set(QDate(2008, 4, 30), QTime(18, 5, 30));
    tokyo.exec(u"UPDATE GoodsMst SET 価格設定日 = :At WHERE 商品コード = :C"_s,
               {{u":At"_s, set}, {u":C"_s, u"100000000001"_s}});
    EXPECT_EQ(tokyo
                  .scalar(u"SELECT 価格設定日 FROM GoodsMst WHERE 商品コード = :C"_s,
                          {{u":C"_s, u"100000000001"_s}})
                  .toDateTime(),
              set);
    // The wall-clock time is what is stored, whatever zone the server runs in.
    EXPECT_EQ(
        tokyo
            .scalar(u"SELECT substr(CAST(価格設定日 AS TEXT), 12, 8) FROM GoodsMst WHERE 商品コード = :C"_s,
                    {{u":C"_s, u"100000000001"_s}})
            .toString(),
        u"18:05:30"_s);
    tokyo.close();
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

TEST_F(DatabaseTest, FixtureHoldsTheStoreAndItsSettingsOpenIt) {
    EXPECT_TRUE(schema::missingTables(db).isEmpty());
    EXPECT_EQ(f.count(u"Shiire"_s), 3);
    EXPECT_EQ(f.count(u"GoodsMst"_s), qint64(storetest::StoreFixture::seedGoods().size()));
    // The equal counts fit one GoodsSub row for each goods row.
    EXPECT_EQ(f.count(u"GoodsSub"_s), f.count(u"GoodsMst"_s));
    EXPECT_EQ(nameOf(u"200000000001"_s), u"乾電池　単３　４本"_s);

    const Settings s = f.settings(Program::Procura);
    EXPECT_EQ(s.shopCode, u"0001"_s);
    EXPECT_EQ(s.businessDay, u"2008/05/01"_s);
    EXPECT_EQ(s.inst.dataDir, f.dataDir());
    EXPECT_EQ(s.database.describe(), f.dbConfig().describe());
    EXPECT_TRUE(QFile::exists(s.inst.dailyReport(u"20080501"_s, s.shopCode)));
    EXPECT_EQ(QFileInfo(f.dailyReportPath()).size(), 65536);

    // Connects with nothing but what the settings carry, which shows that they are enough to reach
    // the seeded store.
    Database viaSettings(s.database, u"via_settings"_s);
    viaSettings.open();
    EXPECT_NO_THROW(schema::requireComplete(viaSettings));
    EXPECT_EQ(
        viaSettings.scalar(u"SELECT 担当者名 FROM Staff WHERE 担当者コード = :C"_s, {{u":C"_s, qint64(2)}})
            .toString(),
        u"佐藤花子"_s);
}

} // namespace

// The causes a user can act on, by the engine's own codes.
TEST(DialectCauses, ByTheEnginesCodes) {
    using C = DbError::Cause;
    // SQLite codes are plain numbers and PostgreSQL's have five characters, so one function can
    // tell them apart. An extended SQLite code keeps its primary code in the low byte: 517 is 2 ×
    // 256 + 5, hence busy like 5. A code that is empty or has no cause of its own falls to Other.
    const std::pair<const char*, C> cases[] = {
        {"5", C::Busy},         {"517", C::Busy},   {"6", C::Busy},     {"13", C::DiskFull}, {"1", C::Other},
        {"53100", C::DiskFull}, {"55P03", C::Busy}, {"40P01", C::Busy}, {"42P01", C::Other}, {"", C::Other},
    };
    for (const auto& [code, cause] : cases)
        EXPECT_EQ(Dialect::causeOf(QString::fromLatin1(code)), cause) << code;
}
