#include <core/Schema.h>
#include <support/TestDatabase.h>

#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

class SchemaTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    storetest::TestDatabase tdb{dir.filePath(u"VMPOS.sqlite"_s)};
    Database db{tdb.config(), u"schema_test"_s};
    void SetUp() override { db.open(); }
};

// A store of the version before: the table added since is created and every row stays.
TEST_F(SchemaTest, UpgradeFromThePreviousVersionKeepsTheRows) {
    schema::create(db);
    db.exec(u"DROP TABLE SlipFileSteps"_s);
    db.exec(u"UPDATE SchemaVersion SET version = :V"_s, {{u":V"_s, qint64(schema::Version - 1)}});
    db.exec(u"INSERT INTO Staff (担当者コード, 担当者名) VALUES (1, :Name)"_s, {{u":Name"_s, u"山田太郎"_s}});
    EXPECT_THROW(schema::requireComplete(db), SetupError);

    schema::upgrade(db);
    EXPECT_NO_THROW(schema::requireComplete(db));
    EXPECT_EQ(db.scalar(u"SELECT 担当者名 FROM Staff"_s).toString(), u"山田太郎"_s);

    // Any other version is left as it is, for requireComplete() to refuse.
    db.exec(u"UPDATE SchemaVersion SET version = 99"_s);
    schema::upgrade(db);
    EXPECT_EQ(db.scalar(u"SELECT version FROM SchemaVersion"_s).toInt(), 99);
    EXPECT_THROW(schema::requireComplete(db), SetupError);
}

TEST_F(SchemaTest, CreatesEveryTableAndRecordsTheVersion) {
    EXPECT_EQ(schema::missingTables(db).size(), schema::tables().size() + 1); // + SchemaVersion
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
    EXPECT_EQ(schema::table(u"hattyu.db"_s)->name, u"Hattyu"_s);
    EXPECT_NE(schema::table(u"GoodsMst"_s)->field(u"金額１０"_s), nullptr);
    EXPECT_EQ(schema::table(u"Nothing"_s), nullptr);

    // Creating again over a complete schema changes nothing.
    EXPECT_NO_THROW(schema::create(db));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM SchemaVersion"_s).toInt(), 1);
}

TEST_F(SchemaTest, IncompleteSchemaNamesTheDatabaseAndTheMissingTables) {
    schema::create(db);
    db.exec(u"DROP TABLE GoodsSub"_s);
    db.exec(u"DROP TABLE Scanload"_s);
    EXPECT_EQ(schema::missingTables(db), (QStringList{u"GoodsSub"_s, u"Scanload"_s}));
    try {
        schema::requireComplete(db);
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
    EXPECT_FALSE(schema::isEmpty(db));
}

TEST_F(SchemaTest, WidthsAreEnforcedOnBothEngines) {
    schema::create(db);
    EXPECT_THROW(db.exec(u"INSERT INTO Shop (ＳＨＯＰコード, 店舗名) VALUES (:Code, :Name)"_s,
                         {{u":Code"_s, u"00001"_s}, {u":Name"_s, u"本店"_s}}),
                 DbError);
    EXPECT_NO_THROW(db.exec(u"INSERT INTO Shop (ＳＨＯＰコード, 店舗名) VALUES (:Code, :Name)"_s,
                            {{u":Code"_s, u"0001"_s}, {u":Name"_s, u"本店"_s}}));
}

} // namespace
