/*
 * Runs the schema functions against a real test database. Each test creates the tables, and
 * several then spoil them with plain SQL, by dropping a table or rewriting the version row, to see
 * what is reported. requireComplete() is the gate that throws SetupError, while upgrade() brings
 * versions 1 and 2 up to the current one so that the gate opens. The remaining tests cover the
 * field lists, the check for an empty store and the column widths.
 */
#include <core/Schema.h>
#include <support/TestDatabase.h>

#include <QDate>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

// The order of the members matters: the folder is made first, then the test database inside it,
// then the connection. They are destroyed in reverse, so the connection goes before the folder it
// may have files in. GoogleTest builds a new fixture for each test, so no rows carry over.
class SchemaTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    storetest::TestDatabase tdb{dir.filePath(u"VMPOS.sqlite"_s)};
    Database db{tdb.config(), u"schema_test"_s};
    // Only opens the connection. Creating the tables is left to the tests, because one of them
    // looks at the database before they exist.
    void SetUp() override { db.open(); }
};

// The staging table as versions 1 and 2 made it, without 反映伝票番号.
const QString oldScanload =
    u"CREATE TABLE Scanload (仕入先コード BIGINT NOT NULL, 商品コード VARCHAR(12), 数量 BIGINT, 単価 BIGINT,"
    u" 合計金額 BIGINT, テキスト種別 BIGINT, テキスト取込日 DATE)"_s;

// A store of an earlier version: what was added since is created, and every row stays.
TEST_F(SchemaTest, UpgradeFromEarlierVersionsKeepsTheRows) {
    // Each row describes what an old store contained. The two flags are independent of the version
    // check, so a store that never had a staging table is covered as well.
    const struct {
        const char* name;
        int version;
        bool slipFileSteps; // the table exists (added by version 2)
        bool staging;       // the staging table exists (it is created on demand)
    } cases[] = {
        {"version 1", 1, false, true},
        {"version 2", 2, true, true},
        {"version 2 without the staging table", 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder and database, so tables changed for one case cannot
        // influence the next.
        QTemporaryDir caseDir;
        storetest::TestDatabase caseDb{caseDir.filePath(u"VMPOS.sqlite"_s)};
        Database d{caseDb.config(), u"schema_upgrade"_s};
        d.open();
        // The old store is made backwards: the current schema is created first, then the newer
        // parts are dropped or replaced by their old form, and the version number is lowered last.
        schema::create(d);
        d.exec(u"DROP TABLE Scanload"_s);
        if (c.staging) {
            d.exec(oldScanload);
            d.exec(u"INSERT INTO Scanload (仕入先コード, 商品コード, 数量, 単価, 合計金額, テキスト種別, "
                   u"テキスト取込日)"
                   u" VALUES (1, :Code, 3, 100, 300, 0, :Day)"_s,
                   {{u":Code"_s, u"100000000001"_s}, {u":Day"_s, QDate(2008, 5, 1)}});
        }
        if (!c.slipFileSteps)
            d.exec(u"DROP TABLE SlipFileSteps"_s);
        d.exec(u"UPDATE SchemaVersion SET version = :V"_s, {{u":V"_s, qint64(c.version)}});
        // This row is in a table the upgrade has no reason to touch, and is looked for again
        // afterwards.
        d.exec(u"INSERT INTO Staff (担当者コード, 担当者名) VALUES (1, :Name)"_s,
               {{u":Name"_s, u"山田太郎"_s}});
        // Shows that the store really is refused before the upgrade. Without this check the test
        // could pass on a store that needed no upgrade.
        EXPECT_THROW(schema::requireComplete(d), SetupError);

        schema::upgrade(d);
        EXPECT_NO_THROW(schema::requireComplete(d));
        EXPECT_EQ(d.scalar(u"SELECT 担当者名 FROM Staff"_s).toString(), u"山田太郎"_s);
        for (const QString& t : {u"Scanload"_s, u"SlipFileSteps"_s}) {
            // PostgreSQL folds unquoted table names to lower case and SQLite ignores case in them,
            // so the lower-case name finds the table on both.
            const QSqlRecord rec = d.handle().record(t.toLower());
            // The counts must agree before the loop uses one index for both lists. Comparing by
            // position also checks the order: a column added by the upgrade has to stand where the
            // field list has it.
            ASSERT_EQ(rec.count(), schema::table(t)->fields.size()) << t.toStdString();
            for (int i = 0; i < rec.count(); ++i)
                EXPECT_EQ(rec.fieldName(i), schema::table(t)->fields[i].name) << t.toStdString();
        }
        // The staged row stays, not ordered yet; the new column takes a slip number and no more.
        EXPECT_EQ(d.scalar(u"SELECT COUNT(*) FROM Scanload WHERE 反映伝票番号 IS NULL"_s).toInt(),
                  c.staging ? 1 : 0);
        // The number here has 13 characters and fits. The next insert has 14 and must fail with
        // DbError.
        d.exec(u"INSERT INTO Scanload (仕入先コード, 反映伝票番号) VALUES (1, :No)"_s,
               {{u":No"_s, u"2008050100001"_s}});
        EXPECT_THROW(d.exec(u"INSERT INTO Scanload (仕入先コード, 反映伝票番号) VALUES (1, :No)"_s,
                            {{u":No"_s, u"20080501000012"_s}}),
                     DbError);
        // Upgrading again changes nothing.
        EXPECT_NO_THROW(schema::upgrade(d));
        EXPECT_EQ(d.scalar(u"SELECT version FROM SchemaVersion"_s).toInt(), schema::Version);
    }
}

// Any other version is left as it is, for requireComplete() to refuse.
TEST_F(SchemaTest, UpgradeLeavesOtherVersions) {
    schema::create(db);
    // One number below the versions that can be upgraded and one far above them. In both cases
    // upgrade() returns quietly and leaves the number standing, so the error comes from
    // requireComplete().
    for (const qint64 v : {qint64(0), qint64(99)}) {
        db.exec(u"UPDATE SchemaVersion SET version = :V"_s, {{u":V"_s, v}});
        schema::upgrade(db);
        EXPECT_EQ(db.scalar(u"SELECT version FROM SchemaVersion"_s).toLongLong(), v);
        EXPECT_THROW(schema::requireComplete(db), SetupError);
    }
}

TEST_F(SchemaTest, CreatesEveryTableAndRecordsTheVersion) {
    // Nothing has been created yet. SchemaVersion is counted separately because tables() does not
    // list it.
    EXPECT_EQ(schema::missingTables(db).size(), schema::tables().size() + 1); // + SchemaVersion
    // A database without tables counts as empty. It still does after create(), although
    // SchemaVersion then holds a row, so the version row is not taken for data.
    EXPECT_TRUE(schema::isEmpty(db));
    schema::create(db);
    EXPECT_TRUE(schema::missingTables(db).isEmpty());
    EXPECT_NO_THROW(schema::requireComplete(db));
    EXPECT_TRUE(schema::isEmpty(db));
    EXPECT_EQ(db.scalar(u"SELECT version FROM SchemaVersion"_s).toInt(), schema::Version);

    // Every field exists under its Japanese name, in table order.
    for (const schema::Table& t : schema::tables()) {
        const QSqlRecord rec = db.handle().record(t.name.toLower());
        ASSERT_EQ(rec.count(), t.fields.size()) << t.name.toStdString();
        for (int i = 0; i < rec.count(); ++i)
            EXPECT_EQ(rec.fieldName(i), t.fields[i].name) << t.name.toStdString();
    }
    EXPECT_EQ(schema::table(u"Hattyu"_s)->fields.size(), 39);
    // The lookup ignores case and accepts a name with the .db ending. An unknown name gives a null
    // pointer, as checked below, so callers must test the result before using it.
    EXPECT_EQ(schema::table(u"hattyu.db"_s)->name, u"Hattyu"_s);
    EXPECT_NE(schema::table(u"GoodsMst"_s)->field(u"金額１０"_s), nullptr);
    EXPECT_EQ(schema::table(u"Nothing"_s), nullptr);

    // Creating again over a complete schema changes nothing.
    EXPECT_NO_THROW(schema::create(db));
    // A second create() must not add another version row, since the version is read as a single
    // value.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM SchemaVersion"_s).toInt(), 1);
}

TEST_F(SchemaTest, IncompleteSchemaNamesTheDatabaseAndTheMissingTables) {
    schema::create(db);
    db.exec(u"DROP TABLE GoodsSub"_s);
    db.exec(u"DROP TABLE Scanload"_s);
    // The lists are compared in order, so the names have to come in this sequence.
    EXPECT_EQ(schema::missingTables(db), (QStringList{u"GoodsSub"_s, u"Scanload"_s}));
    try {
        schema::requireComplete(db);
        // Without this line the test would pass if nothing were thrown, because the checks are all
        // in the catch block.
        FAIL() << "no error";
    } catch (const SetupError& e) {
        EXPECT_TRUE(e.text().startsWith(u"店舗データベース %1 にテーブル"_s.arg(db.config().describe())))
            << e.what();
        EXPECT_TRUE(e.text().contains(u"storedb init"_s)) << e.what();
        EXPECT_TRUE(e.text().contains(u"GoodsSub"_s)) << e.what();
        EXPECT_TRUE(e.text().contains(u"Scanload"_s)) << e.what();
    }
}

TEST_F(SchemaTest, OtherSchemaVersionIsRefused) {
    schema::create(db);
    // All tables are present and only the number is wrong, so the message has to be the one about
    // the version and not the one about missing tables.
    db.exec(u"UPDATE SchemaVersion SET version = 99"_s);
    try {
        schema::requireComplete(db);
        FAIL() << "no error";
    } catch (const SetupError& e) {
        EXPECT_TRUE(
            e.text().startsWith(u"店舗データベース %1 のスキーマの版 99 は"_s.arg(db.config().describe())))
            << e.what();
        EXPECT_TRUE(e.text().contains(u"必要な版：%1"_s.arg(schema::Version))) << e.what();
    }
}

TEST_F(SchemaTest, IsEmptyTurnsFalseWithOneRow) {
    schema::create(db);
    db.exec(u"INSERT INTO Staff (担当者コード, 担当者名) VALUES (:Code, :Name)"_s,
            {{u":Code"_s, qint64(1)}, {u":Name"_s, u"山田"_s}});
    // One row in a single table is enough.
    EXPECT_FALSE(schema::isEmpty(db));
}

TEST_F(SchemaTest, WidthsAreEnforcedOnBothEngines) {
    schema::create(db);
    // SQLite does not enforce a declared VARCHAR length by itself, so the schema has to bring its
    // own check there. Five characters are refused and four are stored.
    EXPECT_THROW(db.exec(u"INSERT INTO Shop (ＳＨＯＰコード, 店舗名) VALUES (:Code, :Name)"_s,
                         {{u":Code"_s, u"00001"_s}, {u":Name"_s, u"本店"_s}}),
                 DbError);
    EXPECT_NO_THROW(db.exec(u"INSERT INTO Shop (ＳＨＯＰコード, 店舗名) VALUES (:Code, :Name)"_s,
                            {{u":Code"_s, u"0001"_s}, {u":Name"_s, u"本店"_s}}));
}

} // namespace
