/*
 * Runs storedb's init and import commands in-process against the database of a store fixture and
 * checks the exit code, the printed text and the rows left behind. The fixture's storedb method
 * builds a new Cli for each run, so a second run in a test sees what the first left in the
 * database. The tests then read the tables back through the fixture's own connection. Exit code 1
 * goes with work that was refused or failed, 2 with a command line that can't be used.
 */
#include <tools/storedb/Cli.h>

#include <core/Schema.h>
#include <platform/Cp932.h>
#include <support/StoreFixture.h>

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// code starts at -1, which no test expects, so an Outcome that no run has filled can't pass for a
// success or for an expected refusal.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

class StoredbCommands : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each TEST_F, so each test starts with a
    // StoreFixture of its own.
    storetest::StoreFixture store;

    // Runs one command line as the tool would, without starting a process: the streams write into
    // the Outcome's strings, and args holds the command name first, without a program name.
    Outcome storedb(const QStringList& args) {
        Outcome r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        // A default-constructed QProcessEnvironment is empty, so the Cli is handed no variables of
        // the machine that runs the tests, just the path of the fixture's registry.
        QProcessEnvironment env;
        env.insert(u"VMPOS_REGISTRY"_s, store.registryPath());
        storedb::Cli cli(store.clock(), env, store.root(), out, err);
        r.code = cli.run(args);
        return r;
    }

    // Writes the bytes as they are, with no text mode, so the line ends under test reach the
    // importer unchanged. WriteOnly truncates, so a name can be used again, and f closes on
    // return, which flushes the file before a command opens it.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = store.root() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // sql has to name its one placeholder :k. Callers pass the key in the type of its column: text
    // for goods codes, qint64 for supplier codes.
    QVariant value(const QString& sql, const QVariant& key) {
        return store.db().scalar(sql, {{u":k"_s, key}});
    }
};

// The refusal must name both the way round it and a table that holds data. The counts are taken
// again afterwards, because an error code alone would not show that the rows survived.
TEST_F(StoredbCommands, InitRefusesADatabaseThatHoldsData) {
    const qint64 goods = store.count(u"GoodsMst"_s);
    ASSERT_GT(goods, 0);
    const Outcome r = storedb({u"init"_s});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"--force"_s)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"GoodsMst"_s)) << r.err.toStdString();
    EXPECT_EQ(store.count(u"GoodsMst"_s), goods);
    // The fixture starts with three suppliers; the import tests below count on from this number.
    EXPECT_EQ(store.count(u"Shiire"_s), 3);
}

// Two checks are needed: one that the tables are there after the forced run, the other that their
// rows are gone.
TEST_F(StoredbCommands, InitForceRecreatesTheTablesEmpty) {
    const Outcome r = storedb({u"init"_s, u"--force"_s});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NO_THROW(core::schema::requireComplete(store.db()));
    EXPECT_TRUE(core::schema::isEmpty(store.db()));
}

TEST_F(StoredbCommands, InitCreatesTheSchemaInADatabaseWithoutTables) {
    for (const core::schema::Table& t : core::schema::tables())
        store.db().exec(u"DROP TABLE %1"_s.arg(t.name));
    // SchemaVersion is not in the list the loop goes through, so it is dropped by itself; left in
    // place, the database would not be one without tables.
    store.db().exec(u"DROP TABLE SchemaVersion"_s);
    ASSERT_FALSE(core::schema::missingTables(store.db()).isEmpty());

    const Outcome r = storedb({u"init"_s});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NO_THROW(core::schema::requireComplete(store.db()));
    // A second init finds the schema empty and makes it again.
    EXPECT_EQ(storedb({u"init"_s}).code, 0);
}

TEST_F(StoredbCommands, ImportsAUtf8File) {
    const qint64 before = store.count(u"GoodsMst"_s);
    const QString csv =
        writeFile(u"goods.csv"_s,
                  "\xEF\xBB\xBF"
                  "商品コード,ＪＡＮ,商品名,登録日,価格設定日,金額１,仕入先コード,商品名カナ\r\n"
                  "300000000001,4901234567894,\"ﾃｽﾄ, 大袋\",2008/04/01,2008/04/01 10:15:00,198,1,ﾃｽﾄ\r\n"
                  "300000000002,,\"引用符\"\"入り\",2008-04-02,,,2,\r\n"
                  "300000000003,49123456,改行\r\n");
    // The last record has too few fields: refused, nothing loaded.
    Outcome r = storedb({u"import"_s, u"GoodsMst"_s, csv});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"line 4:"_s)) << r.err.toStdString();
    EXPECT_EQ(store.count(u"GoodsMst"_s), before);

    const QString good =
        writeFile(u"goods2.csv"_s,
                  "\xEF\xBB\xBF"
                  "商品コード,ＪＡＮ,商品名,登録日,価格設定日,金額１,仕入先コード,商品名カナ\r\n"
                  "300000000001,4901234567894,\"ﾃｽﾄ, 大袋\",2008/04/01,2008/04/01 10:15:00,198,1,ﾃｽﾄ\r\n"
                  "300000000002,,\"引用符\"\"入り\r\n2行\",2008-04-02,,,2,\r\n");
    // The table may be named in another case and with a .db ending: goodsmst.db stands for
    // GoodsMst.
    r = storedb({u"import"_s, u"goodsmst.db"_s, good});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"2 rows"_s)) << r.out.toStdString();
    // The second record holds a CR LF inside quotes, so the file has four lines but two data
    // records.
    EXPECT_EQ(store.count(u"GoodsMst"_s), before + 2);

    const QString sel = u"SELECT %1 FROM GoodsMst WHERE 商品コード = :k"_s;
    EXPECT_EQ(value(sel.arg(u"商品名"_s), u"300000000001"_s).toString(), u"ﾃｽﾄ, 大袋"_s);
    EXPECT_EQ(value(sel.arg(u"登録日"_s), u"300000000001"_s).toDate(), QDate(2008, 4, 1));
    // The first record writes its dates with slashes and the second with dashes; both forms are
    // accepted. The time 10:15:00 must come through with the date.
    EXPECT_EQ(value(sel.arg(u"価格設定日"_s), u"300000000001"_s).toDateTime(),
              QDateTime(QDate(2008, 4, 1), QTime(10, 15)));
    EXPECT_EQ(value(sel.arg(u"金額１"_s), u"300000000001"_s).toLongLong(), 198);
    EXPECT_EQ(value(sel.arg(u"商品名"_s), u"300000000002"_s).toString(), u"引用符\"入り\r\n2行"_s);
    // Empty fields are stored as NULL, not as an empty string or a zero, whatever the column's
    // type: here a text, a number and a timestamp.
    EXPECT_TRUE(value(sel.arg(u"ＪＡＮ"_s), u"300000000002"_s).isNull());
    EXPECT_TRUE(value(sel.arg(u"金額１"_s), u"300000000002"_s).isNull());
    EXPECT_TRUE(value(sel.arg(u"価格設定日"_s), u"300000000002"_s).isNull());
}

TEST_F(StoredbCommands, ImportsACp932FileWithTheWaveDash) {
    bool ok = false;
    const QByteArray bytes = plat::cp932::encode(u"仕入先コード,仕入先名１,取引区分,備考\r\n"
                                                 u"10,波線商事,1,受付 9時～17時\r\n"
                                                 u"11,ＦＡＸ卸,2,\r\n"_s,
                                                 &ok);
    // encode reports through ok whether the text could be written in CP932. Without this check a
    // failed encoding would look like an import error.
    ASSERT_TRUE(ok);
    const Outcome r = storedb({u"import"_s, u"Shiire"_s, writeFile(u"shiire.csv"_s, bytes)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"CP932"_s)) << r.out.toStdString();
    // Three suppliers from the fixture plus the two in the file.
    EXPECT_EQ(store.count(u"Shiire"_s), 5);
    const QString note = value(u"SELECT 備考 FROM Shiire WHERE 仕入先コード = :k"_s, qint64(10)).toString();
    EXPECT_EQ(note, u"受付 9時～17時"_s);
    // Counting from 0, the note's characters are 受, 付, a space, 9, 時 and then the dash at 5. Its
    // CP932 bytes can be mapped to U+301C or to U+FF5E, which look alike; the code point is
    // compared so that a change of mapping shows.
    EXPECT_EQ(note.at(5), QChar(0xFF5E));
    EXPECT_EQ(value(u"SELECT 取引区分 FROM Shiire WHERE 仕入先コード = :k"_s, qint64(11)).toString(), u"2"_s);
}

TEST_F(StoredbCommands, BadRowsAreRefusedWithTheirLineAndNothingIsLoaded) {
    // Enough good rows first that a PostgreSQL batch is written before the bad row is seen.
    QByteArray many = "仕入先コード,仕入先名１\r\n";
    for (int i = 0; i < 700; ++i)
        many += QByteArray::number(1000 + i) + ",問屋" + QByteArray::number(i) + "\r\n";
    // line is the number the message must give as "line N:", counted from the header as 1, and
    // says is a piece of the message that shows the row was refused for the expected reason.
    struct Case {
        const char* name;
        QString table;
        QByteArray csv;
        int line;
        QString says;
    };
    const QList<Case> cases = {
        {"unknown field", u"Shiire"_s, "仕入先コード,仕入先名1\r\n20,名前\r\n", 1, u"仕入先名1"_s},
        {"wrong type", u"Shiire"_s, "仕入先コード,仕入先名１\r\n20,甲\r\n2x,乙\r\n", 3,
         u"not a whole number"_s},
        {"bad date", u"GoodsMst"_s, "商品コード,登録日\r\n300000000009,2008/13/01\r\n", 2, u"登録日"_s},
        {"too wide", u"Shop"_s, "ＳＨＯＰコード,店舗名\r\n0003,北店\r\n00004,南店\r\n", 3,
         u"ＳＨＯＰコード"_s},
        {"key twice in the file", u"Shiire"_s, "仕入先コード,仕入先名１\r\n20,甲\r\n21,乙\r\n020,丙\r\n", 4,
         u"line 2"_s},
        {"key already in the table", u"Shiire"_s, "仕入先コード,仕入先名１\r\n20,甲\r\n2,乙\r\n", 3,
         u"already in table"_s},
        {"empty key", u"Shiire"_s, "仕入先コード,仕入先名１\r\n20,甲\r\n,乙\r\n", 3, u"仕入先コード"_s},
        {"no key column", u"Shiire"_s, "仕入先名１\r\n甲\r\n", 1, u"仕入先コード"_s},
        {"bad row after a written batch", u"Shiire"_s, many + "2000,x,y\r\n", 702, u"fields where"_s},
        {"duplicate after a written batch", u"Shiire"_s, many + "9,停止\r\n", 702, u"already in table"_s},
        {"supplier code above 9999", u"Shiire"_s, "仕入先コード,仕入先名１\r\n20,甲\r\n10000,乙\r\n", 3,
         u"仕入先コード: 10000 is outside 0 … 9999"_s},
        {"negative supplier code", u"GoodsMst"_s, "商品コード,仕入先コード\r\n300000000009,-1\r\n", 2,
         u"仕入先コード: -1 is outside"_s},
        {"staff code beyond 16 bits", u"Staff"_s, "担当者コード,担当者名\r\n32768,田中\r\n", 2,
         u"担当者コード: 32768 is outside -32768 … 32767"_s},
        {"quantity beyond 16 bits", u"Scanload"_s, "仕入先コード,商品コード,数量\r\n1,211000000001,40000\r\n",
         2, u"数量"_s},
        {"wider in CP932 bytes than characters", u"Shop"_s, "ＳＨＯＰコード,店舗名\r\n本店ＡＢ,北店\r\n", 2,
         u"8 bytes in CP932, the field holds 4"_s},
        {"NUL in a text", u"GoodsMst"_s,
         QByteArray("商品コード,商品名\r\n300000000010,A") + QByteArray(1, '\0') + "B\r\n", 2, u"NUL"_s},
        {"CR-only line ends", u"Shiire"_s, "仕入先コード,仕入先名１\r20,甲\r21,乙\r", 1, u"CR alone"_s},
        {"CR-only line ends in a big file", u"Shiire"_s,
         "仕入先コード,仕入先名１\r" + QByteArray("20,甲\r").repeated(300000), 1, u"CR alone"_s},
        {"no line end for megabytes", u"Shiire"_s,
         "仕入先コード,仕入先名１\r\n20," + QByteArray(3 << 20, 'x'), 2, u"more than 1048576 bytes"_s},
        {"a quote that never closes", u"Shiire"_s,
         "仕入先コード,仕入先名１\r\n20,\"" + QByteArray("xxxxxxxxxxxxxxx\r\n").repeated(100000), 2,
         u"more than 1048576 bytes"_s},
    };
    for (const Case& c : cases) {
        // All three tables are counted around each run, not just the one imported into, so a row
        // that lands in the wrong table shows too. The cases share one database, and a row left by
        // one would upset those after it.
        const qint64 shiire = store.count(u"Shiire"_s), goods = store.count(u"GoodsMst"_s),
                     shops = store.count(u"Shop"_s);
        const Outcome r = storedb({u"import"_s, c.table, writeFile(u"bad.csv"_s, c.csv)});
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_TRUE(r.err.contains(u"line %1:"_s.arg(c.line))) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(store.count(u"Shiire"_s), shiire) << c.name;
        EXPECT_EQ(store.count(u"GoodsMst"_s), goods) << c.name;
        EXPECT_EQ(store.count(u"Shop"_s), shops) << c.name;
    }
    // Supplier 1000 is the first row of the long files, whose bad record comes after 700 good
    // ones, so its absence shows that rows already sent to the database were taken back. Supplier
    // 2 was the duplicate in another case and must still have its old name.
    EXPECT_TRUE(value(u"SELECT 仕入先名１ FROM Shiire WHERE 仕入先コード = :k"_s, qint64(1000)).isNull());
    EXPECT_EQ(value(u"SELECT 仕入先名１ FROM Shiire WHERE 仕入先コード = :k"_s, qint64(2)).toString(),
              u"大阪物産"_s);
}

// A wrong table name or a missing file is found while the command does its work and gives 1. A
// missing argument or an unknown command is a wrong command line and gives 2. The message for an
// unknown table also names a table that does exist.
TEST_F(StoredbCommands, UnknownTablesAndMissingFilesAreClearErrors) {
    Outcome r = storedb({u"import"_s, u"Goods"_s, writeFile(u"x.csv"_s, "a\r\n")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"Goods"_s) && r.err.contains(u"GoodsMst"_s)) << r.err.toStdString();
    r = storedb({u"import"_s, u"Shiire"_s, store.root() + u"/none.csv"_s});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"none.csv"_s)) << r.err.toStdString();
    EXPECT_EQ(storedb({u"import"_s, u"Shiire"_s}).code, 2);
    EXPECT_EQ(storedb({u"frobnicate"_s}).code, 2);
}

TEST_F(StoredbCommands, ALargeFileIsReadRecordByRecord) {
    // CP932 that only shows after the first pieces of the file, a quoted field with line breaks
    // and commas, and an empty line: read the same as a small file.
    QString text = u"仕入先コード,仕入先名１,備考\r\n"_s;
    // QString::arg replaces each %1 of the text, so one number fills all three fields. The codes
    // run from 100 to 3099.
    for (int i = 0; i < 3000; ++i)
        text += u"%1,Wholesale %1,plain ascii note number %1\r\n"_s.arg(100 + i);
    text += u"\r\n5000,\"北\r\n問屋, 本社\",\"改行\n入り\"\r\n5001,最後,\r\n"_s;
    bool ok = false;
    const QByteArray bytes = plat::cp932::encode(text, &ok);
    ASSERT_TRUE(ok);
    // 0x96 0x6B is 北 in CP932, the first character of the quoted name after the 3000 plain rows.
    // The check makes sure the loop wrote enough text before it.
    ASSERT_GT(bytes.indexOf("\x96\x6b"), 100000); // the first double-byte character is far in
    const Outcome r = storedb({u"import"_s, u"Shiire"_s, writeFile(u"big.csv"_s, bytes)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"CP932"_s)) << r.out.toStdString();
    // The file adds 3000 plain records and two more at the end; the empty line between them counts
    // for nothing.
    EXPECT_EQ(store.count(u"Shiire"_s), 3 + 3002);
    EXPECT_EQ(value(u"SELECT 仕入先名１ FROM Shiire WHERE 仕入先コード = :k"_s, qint64(5000)).toString(),
              u"北\r\n問屋, 本社"_s);
    // Line breaks inside quotes are kept as written: the name keeps its CR LF and the note its
    // single LF.
    EXPECT_EQ(value(u"SELECT 備考 FROM Shiire WHERE 仕入先コード = :k"_s, qint64(5000)).toString(),
              u"改行\n入り"_s);
    // The last plain row, from i = 2999, shows that the rows just before the quoted record arrived
    // whole.
    EXPECT_EQ(value(u"SELECT 仕入先名１ FROM Shiire WHERE 仕入先コード = :k"_s, qint64(3099)).toString(),
              u"Wholesale 3099"_s);
}

} // namespace
