/*
 * Runs storedb's demo command into temporary folders and checks the installation it makes. The
 * tests open the result either as a program does, from registry.ini through Settings to the
 * Database, or straight by the path of its SQLite file. Generated rows are mostly checked against
 * each other with SQL, not against fixed values, so the generator may change its goods as long as
 * the tables agree. Other tests compare two stores made with like options, or look at what a
 * refused command left behind.
 */
#include <tools/storedb/Cli.h>
#include <tools/storedb/Jan.h>

#include <core/Database.h>
#include <core/Schema.h>
#include <core/Settings.h>
#include <platform/Cp932.h>
#include <platform/Registry.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// code stays at -1 until cli.run has returned, so an unfilled Outcome matches none of the codes
// expected below.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

class StoredbDemo : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // Stands still on 1 May 2008, which becomes the business day of a demo made without --date.
    plat::FixedClock clock{QDateTime(QDate(2008, 5, 1), QTime(10, 0))};
    // Has to be declared after tmp, since members are initialised in that order and this one asks
    // tmp for its path. The folder isn't created here, so a test has no Formprint in it unless it
    // calls makeFormprint.
    QString bin = tmp.filePath(u"bin"_s); // where storedb "is"

    // Runs one command with the fixed clock, an empty environment and bin as the tool's own
    // folder, so neither today's date nor the variables of the test machine are handed to it.
    Outcome storedb(const QStringList& args) {
        Outcome r;
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        storedb::Cli cli(clock, QProcessEnvironment(), bin, out, err);
        r.code = cli.run(args);
        return r;
    }

    // A Formprint binary beside storedb.
    QString makeFormprint() {
        QDir().mkpath(bin);
        const QString path = bin + u"/Formprint"_s;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // A file created by QFile has no execute permission of its own, so it is added here to
        // make the script look like a program.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    // A file that can't be opened gives an empty array, the same as an empty file. Callers
    // therefore compare with content that isn't empty, which also proves that the file exists.
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every row of a table in key order, as text, for comparing two databases.
    static QStringList dump(const core::Database& db, const QString& table, const QString& key) {
        // Without ORDER BY two equal tables could list their rows differently, and key should be
        // unique for the same reason. Table and column names can't be bound as parameters, so they
        // are put into the text; callers pass fixed names.
        QSqlQuery q = db.exec(u"SELECT * FROM %1 ORDER BY %2"_s.arg(table, key));
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(u'|');
        }
        return rows;
    }
};

TEST_F(StoredbDemo, MakesAnInstallationTheCoreOpens) {
    // Has to come before the demo command, which looks for the program beside storedb while it
    // writes the settings.
    const QString formprint = makeFormprint();
    const QString dir = tmp.filePath(u"demo"_s);
    const Outcome r = storedb({u"demo"_s, dir, u"--goods"_s, u"1500"_s, u"--empty"_s});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString registryPath = dir + u"/registry.ini"_s;
    EXPECT_TRUE(r.out.contains(u"VMPOS_REGISTRY="_s + registryPath)) << r.out.toStdString();

    // Loads the settings from the registry file that the command has just written, so what is
    // checked is what a program would find, not what the tool printed.
    const core::Settings s =
        core::Settings::load(core::Program::Procura, plat::Registry::fromFile(registryPath));
    EXPECT_EQ(s.inst.installDir, dir);
    EXPECT_EQ(s.inst.dataDir, dir + u"/DATA"_s);
    EXPECT_EQ(s.shopCode, u"0001"_s);
    EXPECT_EQ(s.station, 1);
    // 1 May 2008 is a Thursday; its week begins on Monday 28 April, and 21 days earlier is 7
    // April.
    EXPECT_EQ(s.weekSet, u"2008/04/07"_s); // a Monday, three weeks before the business day's week
    EXPECT_EQ(s.businessDay, u"2008/05/01"_s);
    EXPECT_EQ(s.billNumber, 1);
    // The canonical path is compared because the temporary folder may itself be reached through a
    // symbolic link.
    EXPECT_EQ(s.slipProgramName, QFileInfo(formprint).canonicalFilePath());
    EXPECT_EQ(s.database.engine, core::DatabaseConfig::Engine::Sqlite);
    EXPECT_EQ(s.database.path, dir + u"/DATA/VMPOS.sqlite"_s);
    EXPECT_EQ(bytes(s.inst.dailyReport(u"20080501"_s, s.shopCode)), QByteArray(65536, '\0'));

    // The INI files are CP932 with CR LF.
    const QByteArray vmpos = bytes(s.inst.vmposIni());
    EXPECT_TRUE(vmpos.contains("SHOPNAME=" + plat::cp932::encode(u"デモ商店 本店"_s) + "\r\n"));
    // Each CR LF holds one LF, so equal counts mean that no line ends with an LF alone.
    EXPECT_EQ(vmpos.count('\n'), vmpos.count("\r\n"));

    core::Database db(s.database, u"demo_test"_s);
    db.open();
    EXPECT_NO_THROW(core::schema::requireComplete(db));
    EXPECT_EQ(db.scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM GoodsMst"_s).toInt(), 1500);
    // Joined with the master instead of counted alone, so stock rows whose code no goods has would
    // not make up the number.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM GoodsSub s JOIN GoodsMst g ON g.商品コード = s.商品コード"_s)
                  .toInt(),
              1500);

    // Department codes and maker names are collected first, so that the loop over the goods can
    // look each one up.
    QSet<QString> departments;
    QSqlQuery genres = db.exec(u"SELECT 部門コード FROM GenreMst"_s);
    while (genres.next())
        departments << genres.value(0).toString();
    QSet<QString> makers;
    QSqlQuery makerRows = db.exec(u"SELECT メーカー名 FROM Maker"_s);
    while (makerRows.next())
        makers << makerRows.value(0).toString();

    // Allows printable ASCII and the half-width katakana block, U+FF61 to U+FF9F. The plus sign
    // makes an empty kana name fail as well.
    const QRegularExpression halfWidth(u"^[\\x{20}-\\x{7E}\\x{FF61}-\\x{FF9F}]+$"_s);
    QSet<QString> jans;
    int jan8 = 0, instore = 0, barcodes = 0, models = 0;
    // The loop reads the columns by position: 9 is 金額２, 10 is 金額３, 11 is 金額１０, 12 the supplier
    // code of the goods and 13 the same code from Shiire. A change to the list moves these
    // numbers. The LEFT JOIN keeps goods whose supplier doesn't exist, with NULL in 13, so they
    // fail the check instead of dropping out of the result.
    QSqlQuery goods =
        db.exec(u"SELECT g.商品コード, g.ＪＡＮ, g.インストアコード, g.バーコード, g.型番１, g.商品名, "
                u"g.商品名カナ, g.部門コード, g.メーカー, g.金額２, g.金額３, g.金額１０, g.仕入先コード, "
                u"s.仕入先コード FROM GoodsMst g LEFT JOIN Shiire s ON s.仕入先コード = g.仕入先コード"_s);
    while (goods.next()) {
        const QString code = goods.value(0).toString();
        const QString jan = goods.value(1).toString();
        SCOPED_TRACE(code.toStdString());
        ASSERT_EQ(code.size(), 12);
        // The first three characters of a goods code are its department, which must exist in
        // GenreMst and be repeated in 部門コード.
        EXPECT_TRUE(departments.contains(code.left(3)));
        EXPECT_EQ(goods.value(7).toString(), code.left(3));
        EXPECT_TRUE(storedb::jan::isValid(jan)) << jan.toStdString();
        EXPECT_TRUE(jan.size() == 13 || jan.size() == 8);
        // The comparison adds 1 for an eight-digit code and 0 for one of thirteen.
        jan8 += jan.size() == 8;
        jans << jan;
        if (!goods.value(2).isNull()) {
            ++instore;
            // This code is optional; where there is one it begins with 02 and has a valid check
            // digit like a JAN.
            EXPECT_TRUE(storedb::jan::isValid(goods.value(2).toString()));
            EXPECT_TRUE(goods.value(2).toString().startsWith(u"02"_s));
        }
        if (!goods.value(3).isNull()) {
            ++barcodes;
            EXPECT_TRUE(storedb::jan::isValid(goods.value(3).toString()));
        }
        models += !goods.value(4).isNull();
        EXPECT_FALSE(goods.value(5).toString().isEmpty());
        EXPECT_TRUE(halfWidth.match(goods.value(6).toString()).hasMatch())
            << goods.value(6).toString().toStdString();
        EXPECT_TRUE(makers.contains(goods.value(8).toString()));
        EXPECT_LT(goods.value(10).toLongLong(), goods.value(9).toLongLong()); // cost below the selling price
        EXPECT_GT(goods.value(11).toLongLong(), goods.value(9).toLongLong()); // with tax above it
        EXPECT_FALSE(goods.value(13).isNull()) << "supplier " << goods.value(12).toLongLong();
    }
    // A set drops duplicates, so 1500 entries mean that no two goods share a JAN.
    EXPECT_EQ(jans.size(), 1500);
    // The optional codes have to occur at least once; with none of them, the checks inside the
    // loop would have passed without testing anything.
    EXPECT_GT(jan8, 0);
    EXPECT_GT(instore, 0);
    EXPECT_GT(barcodes, 0);
    EXPECT_GT(models, 0);

    QSet<QString> dealings;
    QSqlQuery suppliers = db.exec(u"SELECT DISTINCT 取引区分 FROM Shiire"_s);
    while (suppliers.next())
        dealings << suppliers.value(0).toString();
    // Compared as a whole set: each of the three values must occur and no other may.
    EXPECT_EQ(dealings, (QSet<QString>{u"1"_s, u"2"_s, u"9"_s}));
    // Equal counts mean that no shop has a code of another length.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Shop WHERE length(ＳＨＯＰコード) = 4"_s).toInt(),
              db.scalar(u"SELECT COUNT(*) FROM Shop"_s).toInt());
    EXPECT_EQ(db.scalar(u"SELECT 店舗名 FROM Shop WHERE ＳＨＯＰコード = '0001'"_s).toString(),
              u"デモ商店 本店"_s);
    EXPECT_GT(db.scalar(u"SELECT COUNT(*) FROM Staff"_s).toInt(), 0);
    // The goods were made with --empty, so the order table must have no rows.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Hattyu"_s).toInt(), 0);
}

TEST_F(StoredbDemo, TheSameSeedGivesTheSameStore) {
    // Both runs get the same options and no seed, so they share the default one, and the folder is
    // all that differs between them.
    const QString a = tmp.filePath(u"a"_s), b = tmp.filePath(u"b"_s);
    for (const QString& dir : {a, b})
        ASSERT_EQ(storedb({u"demo"_s, dir, u"--goods"_s, u"300"_s, u"--transactions"_s, u"800"_s, u"--date"_s,
                           u"2010-03-15"_s})
                      .code,
                  0);
    core::DatabaseConfig ca, cb;
    // The path alone is set; the engine stays at the default of DatabaseConfig.
    ca.path = a + u"/DATA/VMPOS.sqlite"_s;
    cb.path = b + u"/DATA/VMPOS.sqlite"_s;
    // Both databases are open at the same time, so each gets a name of its own.
    core::Database da(ca, u"demo_a"_s), dbb(cb, u"demo_b"_s);
    da.open();
    dbb.open();
    // Each table comes with the column that dump sorts by. Hattyu matters most here, as its rows
    // depend on the goods and suppliers made before it.
    for (const auto& [table, key] : {std::pair{u"GoodsMst"_s, u"商品コード"_s},
                                     {u"GoodsSub"_s, u"商品コード"_s},
                                     {u"Shiire"_s, u"仕入先コード"_s},
                                     {u"Staff"_s, u"担当者コード"_s},
                                     {u"Hattyu"_s, u"処理ナンバー"_s}}) {
        const QStringList rows = dump(da, table, key);
        // Two empty tables would be equal too, so there must be rows to compare.
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows, dump(dbb, table, key)) << table.toStdString();
    }
    // The name is made of the business day and the shop code, 20100315 and 0001. The day comes
    // from --date, as the clock stands at 2008.
    EXPECT_TRUE(QFile::exists(a + u"/DATA/D/201003150001.DAY"_s));
}

// The history is a store's own: rows numbered in posting order, slips of the two years before the
// business day, receipts that match their orders, and stock counters that hold what it added.
TEST_F(StoredbDemo, TransactionsMakeAHistoryTheStockCountersAgreeWith) {
    // The two stores differ in their history alone: same goods, same date. Whatever the stock
    // counters of busy hold beyond those of plain must therefore come from its transactions.
    const QString plain = tmp.filePath(u"plain"_s), busy = tmp.filePath(u"busy"_s);
    ASSERT_EQ(
        storedb({u"demo"_s, plain, u"--goods"_s, u"400"_s, u"--empty"_s, u"--date"_s, u"2010-03-15"_s}).code,
        0);
    const Outcome r = storedb({u"demo"_s, busy, u"--goods"_s, u"400"_s, u"--transactions"_s, u"3000"_s,
                               u"--date"_s, u"2010-03-15"_s});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"3000 transaction rows"_s)) << r.out.toStdString();
    // cp and before belong to the store without a history, cb and db to the one with it.
    core::DatabaseConfig cp, cb;
    cp.path = plain + u"/DATA/VMPOS.sqlite"_s;
    cb.path = busy + u"/DATA/VMPOS.sqlite"_s;
    core::Database before(cp, u"demo_plain"_s), db(cb, u"demo_busy"_s);
    before.open();
    db.open();
    // The masters are the same with or without a history.
    EXPECT_EQ(dump(before, u"GoodsMst"_s, u"商品コード"_s), dump(db, u"GoodsMst"_s, u"商品コード"_s));

    // The history before the business day; the day's first slips come after it.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Hattyu WHERE 取込日 < '2010-03-15'"_s).toInt(), 3000);
    // Together with the count of 3000 above, a lowest number of 1 and a highest of 3000 leave no
    // gaps, provided that no number occurs twice.
    EXPECT_EQ(db.scalar(u"SELECT MIN(処理ナンバー) || '-' || MAX(処理ナンバー) FROM Hattyu "
                        u"WHERE 取込日 < '2010-03-15'"_s)
                  .toString(),
              u"1-3000"_s);
    // Every row names a goods of the master and an active supplier, on a day of the two years.
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM Hattyu h LEFT JOIN GoodsMst g ON g.商品コード = h.商品コード "
                  u"LEFT JOIN Shiire s ON s.仕入先コード = h.仕入先コード "
                  u"WHERE g.商品コード IS NULL OR s.取引区分 = '9' OR h.仕入先名 <> s.仕入先名１ "
                  u"OR h.取込日 < '2008-03-15' OR h.取込日 > '2010-03-15' OR length(h.発注番号) <> 13"_s)
            .toInt(),
        0);
    // Processing numbers follow the posting days.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Hattyu a JOIN Hattyu b ON b.処理ナンバー = a.処理ナンバー + 1 "
                        u"WHERE b.取込日 < a.取込日"_s)
                  .toInt(),
              0);
    // Every kind is there; cancelled rows carry their day.
    for (const char16_t* kind : {u"0", u"1", u"2", u"3"})
        EXPECT_GT(db.scalar(u"SELECT COUNT(*) FROM Hattyu WHERE substr(発注番号, 9, 1) = :K"_s,
                            {{u":K"_s, QString::fromUtf16(kind)}})
                      .toInt(),
                  0)
            << QString::fromUtf16(kind).toStdString();
    // The ninth character of 発注番号 gives the kind of row: 0 for an order, 1 for a cancelled one, 2
    // for a purchase, 3 for a return. A purchase repeats the number of its order with that digit
    // changed, so AAAAAAAA0BBBB is received under AAAAAAAA2BBBB. The query on received totals
    // below pairs the rows this way, together with the goods code.
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM Hattyu WHERE substr(発注番号, 9, 1) = '1' AND 中止日 IS NULL"_s)
            .toInt(),
        0);
    // An order row's received total is what the purchases against it brought, never more than
    // was ordered; some orders are still open.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Hattyu o LEFT JOIN Hattyu p "
                        u"ON p.発注番号 = substr(o.発注番号, 1, 8) || '2' || substr(o.発注番号, 10, 4) "
                        u"AND p.商品コード = o.商品コード WHERE substr(o.発注番号, 9, 1) = '0' "
                        u"AND (o.合計仕入数 <> COALESCE(p.今回仕入数, 0) OR o.合計仕入数 > o.発注数 "
                        u"OR (p.処理ナンバー IS NOT NULL AND p.処理ナンバー < o.処理ナンバー))"_s)
                  .toInt(),
              0);
    // With all orders fully received, the query above would never meet one that has no purchase or
    // a partial one, so at least one must be open.
    EXPECT_GT(
        db.scalar(u"SELECT COUNT(*) FROM Hattyu WHERE substr(発注番号, 9, 1) = '0' AND 合計仕入数 < 発注数"_s)
            .toInt(),
        0);
    // The stock rows took the purchases less the returns: in all, and in the current month.
    db.exec(u"ATTACH DATABASE '%1' AS plain"_s.arg(cp.path));
    // The stock table has a purchase column for each month; arg(3) names the one for March, the
    // month of the business day.
    const QString month = u"仕入数%1月"_s;
    // Counts the goods whose counters disagree with their slips, so 0 is right. Purchases of 12
    // and a return of 2 must raise 総仕入数 by 10 over the plain store. Taking the difference removes
    // any amount the demo gives a goods to start with. COALESCE makes a goods without such slips
    // expect 0; its NULL sum would otherwise never count as unequal. The March column is compared
    // directly with the slips dated from 1 March.
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM GoodsSub s JOIN plain.GoodsSub p ON p.商品コード = s.商品コード "
                  u"LEFT JOIN (SELECT 商品コード, SUM(CASE substr(発注番号, 9, 1) WHEN '2' THEN 今回仕入数 "
                  u"ELSE -今回仕入数 END) AS q, SUM(CASE WHEN 仕入日 >= '2010-03-01' THEN CASE "
                  u"substr(発注番号, 9, 1) WHEN '2' "
                  u"THEN 今回仕入数 ELSE -今回仕入数 END ELSE 0 END) AS march "
                  u"FROM Hattyu WHERE substr(発注番号, 9, 1) IN ('2', '3') GROUP BY 商品コード) h "
                  u"ON h.商品コード = s.商品コード WHERE s.総仕入数 - p.総仕入数 <> COALESCE(h.q, 0) "
                  u"OR s."_s +
                  month.arg(3) + u" <> COALESCE(h.march, 0)"_s)
            .toInt(),
        0);
}

// Goes through three runs on one folder: refused without --force, made with it, then made again
// over the result.
TEST_F(StoredbDemo, LeavesAFolderThatIsNotEmptyAloneUnlessForced) {
    const QString dir = tmp.filePath(u"used"_s);
    QDir().mkpath(dir);
    QFile keep(dir + u"/notes.txt"_s);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("mine");
    keep.close();

    Outcome r = storedb({u"demo"_s, dir, u"--goods"_s, u"10"_s});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(u"--force"_s)) << r.err.toStdString();
    // The refusal has to come before anything is written, so neither the registry file nor the
    // data folder may exist.
    EXPECT_FALSE(QFile::exists(dir + u"/registry.ini"_s));
    EXPECT_FALSE(QFile::exists(dir + u"/DATA"_s));

    r = storedb({u"demo"_s, dir, u"--goods"_s, u"10"_s, u"--force"_s});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // --force lets the command write into the folder but must not clear it: a file that is not
    // part of the installation keeps its content.
    EXPECT_EQ(bytes(dir + u"/notes.txt"_s), QByteArray("mine"));
    // No Formprint beside storedb: F9 stays hidden.
    const core::Settings s =
        core::Settings::load(core::Program::Procura, plat::Registry::fromFile(dir + u"/registry.ini"_s));
    EXPECT_TRUE(s.slipProgramName.isEmpty());

    // Made again over itself, the store is the same size, not twice as big.
    ASSERT_EQ(storedb({u"demo"_s, dir, u"--goods"_s, u"10"_s, u"--force"_s}).code, 0);
    // s was loaded before the last run. The folder is the same, so its database path leads to the
    // store that run made.
    core::Database db(s.database, u"demo_again"_s);
    db.open();
    // Ten goods, not twenty: the second forced run replaced the rows of the first.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM GoodsMst"_s).toInt(), 10);
}

TEST_F(StoredbDemo, BadOptionsAreRefused) {
    const QString dir = tmp.filePath(u"x"_s);
    struct Case {
        QStringList args;
        int code;
    };
    // A missing folder, a missing or impossible value, an unknown option and a second folder are
    // faults of the command line and give 2. February 30 counts among them, as it has the form of
    // a date but is no day. A slip program that doesn't exist is well-formed but can't be used,
    // and gives 1.
    const QList<Case> cases = {
        {{u"demo"_s}, 2},
        {{u"demo"_s, dir, u"--goods"_s, u"0"_s}, 2},
        {{u"demo"_s, dir, u"--goods"_s, u"many"_s}, 2},
        {{u"demo"_s, dir, u"--goods"_s}, 2},
        {{u"demo"_s, dir, u"--transactions"_s, u"-1"_s}, 2},
        {{u"demo"_s, dir, u"--transactions"_s}, 2},
        {{u"demo"_s, dir, u"--date"_s, u"2008-02-30"_s}, 2},
        {{u"demo"_s, dir, u"--colour"_s}, 2},
        {{u"demo"_s, dir, dir}, 2},
        {{u"demo"_s, dir, u"--slip-program"_s, tmp.filePath(u"missing"_s)}, 1},
    };
    for (const Case& c : cases) {
        const Outcome r = storedb(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Checked once after all the cases: none of them may have created the folder, so options, the
    // slip program's path included, are checked before the first write.
    EXPECT_FALSE(QFile::exists(dir));
}

} // namespace
