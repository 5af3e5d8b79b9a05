// The demo store as a shop's first day finds it: a history, the day's first slips in the log and
// the daily report, sales counters that agree with the stock, a handheld file for Scanload.
#include <tools/storedb/Cli.h>

#include <core/Database.h>
#include <core/Settings.h>
#include <platform/Registry.h>
#include <scanload/ScanloadSettings.h>
#include <scanload/StagingTable.h>
#include <scanload/TextImport.h>
#include <support/StoreCheck.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* Day = "2010-03-15"; // a Monday; the month counters run from 2009-04-01

class FirstDay : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    plat::FixedClock clock{QDateTime(QDate(2010, 3, 15), QTime(9, 45))};

    int storedb(const QStringList& args, QString* out = nullptr) {
        QString o, e;
        QTextStream os(&o), es(&e);
        storedb::Cli cli(clock, QProcessEnvironment(), tmp.filePath(u"bin"_s), os, es);
        const int code = cli.run(args);
        EXPECT_EQ(code, 0) << e.toStdString();
        if (out)
            *out = o;
        return code;
    }
    static core::Settings settingsOf(const QString& dir) {
        return core::Settings::load(core::Program::Procura,
                                    plat::Registry::fromFile(dir + u"/registry.ini"_s));
    }
    static qint64 count(const core::Database& db, const QString& sql) { return db.scalar(sql).toLongLong(); }
};

// Made twice in the same folder (the second time with --force), the day holds the new store's
// slips only: the log of the first is not carried over.
TEST_F(FirstDay, TheDaysSlipsAreInTheLogAndTheDailyReport) {
    const QString dir = tmp.filePath(u"demo"_s);
    QString out;
    ASSERT_EQ(storedb({u"demo"_s, dir, u"--goods"_s, u"800"_s, u"--date"_s, QString::fromLatin1(Day)}), 0);
    ASSERT_EQ(
        storedb({u"demo"_s, dir, u"--goods"_s, u"800"_s, u"--date"_s, QString::fromLatin1(Day), u"--force"_s},
                &out),
        0);
    EXPECT_TRUE(out.contains(u"2010/03/15 has 5 slips posted"_s)) << out.toStdString();
    const core::Settings s = settingsOf(dir);
    core::Database db(s.database, u"first_day"_s);
    db.open();

    // Every slip is once in the day's log, and the daily report holds exactly what the day's
    // purchases brought in less what its return took out, one posting each. (A purchase against an
    // order of an earlier day keeps that day's number, so the day's slips are told by 取込日.)
    const storetest::StoreCheck check = storetest::checkStore(db, s, {u"20100315"_s, {}, {}, true, true});
    EXPECT_EQ(check.loggedSlips, 5) << check.summary().toStdString();
    EXPECT_EQ(count(db, u"SELECT COUNT(DISTINCT 発注番号) FROM Hattyu WHERE 取込日 = '2010-03-15'"_s), 5);
    const auto report = storetest::reportTotals(s.inst.dailyReport(u"20100315"_s, s.shopCode));
    ASSERT_TRUE(report.has_value());
    QSqlQuery p =
        db.exec(u"SELECT SUM(CASE substr(発注番号, 9, 1) WHEN '2' THEN 今回仕入数 ELSE -今回仕入数 END), "
                u"SUM(CASE substr(発注番号, 9, 1) WHEN '2' THEN 今回仕入金額 ELSE -今回仕入金額 END), "
                u"COUNT(DISTINCT 発注番号) FROM Hattyu WHERE 取込日 = '2010-03-15' "
                u"AND substr(発注番号, 9, 1) IN ('2', '3')"_s);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(report->quantity, p.value(0).toLongLong());
    EXPECT_EQ(report->amount, p.value(1).toLongLong());
    EXPECT_EQ(report->postings, 3); // two purchases and a return
    EXPECT_EQ(p.value(2).toInt(), 3);

    // Two orders, still open; a purchase against an older order that leaves a line outstanding;
    // a purchase without an order; a return.
    const QString today = u"取込日 = '2010-03-15'"_s;
    EXPECT_EQ(
        count(db, u"SELECT COUNT(DISTINCT 発注番号) FROM Hattyu WHERE substr(発注番号, 9, 1) = '0' AND "_s +
                      today),
        2);
    EXPECT_EQ(
        count(db, u"SELECT COUNT(DISTINCT 発注番号) FROM Hattyu WHERE substr(発注番号, 9, 1) = '2' AND "_s +
                      today),
        2);
    EXPECT_EQ(
        count(db, u"SELECT COUNT(DISTINCT 発注番号) FROM Hattyu WHERE substr(発注番号, 9, 1) = '3' AND "_s +
                      today),
        1);
    EXPECT_EQ(
        count(db,
              u"SELECT COUNT(*) FROM Hattyu o JOIN Hattyu p ON p.発注番号 = "
              u"substr(o.発注番号, 1, 8) || '2' || substr(o.発注番号, 10, 4) AND p.商品コード = o.商品コード "
              u"WHERE substr(o.発注番号, 9, 1) = '0' AND o.取込日 < '2010-03-15' AND p."_s +
                  today + u" AND o.合計仕入数 > 0 AND o.合計仕入数 < o.発注数"_s),
        1);
    // The outstanding list has orders of the last days to show.
    EXPECT_GT(count(db, u"SELECT COUNT(*) FROM Hattyu WHERE substr(発注番号, 9, 1) = '0' AND 発注日 >= "
                        u"'2010-03-08' AND COALESCE(合計仕入数, 0) < 発注数"_s),
              5);
    // The history ends the day before, with every kind of slip in the last weeks.
    for (const char16_t* kind : {u"0", u"1", u"2", u"3"})
        EXPECT_GT(
            db.scalar(u"SELECT COUNT(*) FROM Hattyu WHERE 取込日 >= '2010-02-15' AND 取込日 < '2010-03-15' "
                      u"AND substr(発注番号, 9, 1) = :K"_s,
                      {{u":K"_s, QString::fromUtf16(kind)}})
                .toInt(),
            0)
            << QString::fromUtf16(kind).toStdString();
}

// Month by month the stock row adds up: the stock at a month's end is the one before plus the
// month's purchases less its sales (the current month ends in the stock now); the purchase
// counters are the history's own; and the goods sell after patterns an order proposal can tell apart.
TEST_F(FirstDay, SalesCountersAgreeWithTheStockAndThePurchases) {
    const QString dir = tmp.filePath(u"demo"_s);
    ASSERT_EQ(storedb({u"demo"_s, dir, u"--goods"_s, u"800"_s, u"--date"_s, QString::fromLatin1(Day)}), 0);
    core::Database db(settingsOf(dir).database, u"first_day_sales"_s);
    db.open();

    // Months 2009-04 … 2010-03 in order.
    QList<int> months;
    for (int i = 0; i < 12; ++i)
        months << (4 + i - 1) % 12 + 1;
    for (int i = 1; i < 12; ++i) {
        const int m = months[i], before = months[i - 1];
        const QString end = i == 11 ? u"在庫"_s : u"在庫数%1月"_s.arg(m);
        EXPECT_EQ(
            count(db,
                  u"SELECT COUNT(*) FROM GoodsSub WHERE %1 <> 在庫数%2月 + 仕入数%3月 - 販売数%3月"_s.arg(end)
                      .arg(before)
                      .arg(m)),
            0)
            << "month " << m;
    }
    // The purchase counters hold the purchases less the returns of their month and week.
    const QString net = u"SUM(CASE substr(発注番号, 9, 1) WHEN '2' THEN 今回仕入数 ELSE -今回仕入数 END)"_s;
    for (int m : {4, 9, 2, 3}) {
        const QString from = QDate(m >= 4 ? 2009 : 2010, m, 1).toString(Qt::ISODate);
        const QString to = QDate(m >= 4 ? 2009 : 2010, m, 1).addMonths(1).toString(Qt::ISODate);
        EXPECT_EQ(
            count(
                db,
                u"SELECT COUNT(*) FROM GoodsSub s LEFT JOIN (SELECT 商品コード, %1 AS q FROM Hattyu "
                u"WHERE substr(発注番号, 9, 1) IN ('2', '3') AND 仕入日 >= '%2' AND 仕入日 < '%3' "
                u"GROUP BY 商品コード) h ON h.商品コード = s.商品コード WHERE s.仕入数%4月 <> COALESCE(h.q, 0)"_s
                    .arg(net, from, to)
                    .arg(m)),
            0)
            << "month " << m;
    }
    // WeekSet 2010-02-22: this week is week 4, the week before it week 8, the oldest kept week 5.
    for (const auto& [week, monday] :
         {std::pair{4, u"2010-03-15"_s}, {8, u"2010-02-15"_s}, {5, u"2010-01-25"_s}}) {
        const QString sunday = QDate::fromString(monday, Qt::ISODate).addDays(7).toString(Qt::ISODate);
        EXPECT_EQ(
            count(
                db,
                u"SELECT COUNT(*) FROM GoodsSub s LEFT JOIN (SELECT 商品コード, %1 AS q FROM Hattyu "
                u"WHERE substr(発注番号, 9, 1) IN ('2', '3') AND 仕入日 >= '%2' AND 仕入日 < '%3' "
                u"GROUP BY 商品コード) h ON h.商品コード = s.商品コード WHERE s.仕入数%4週 <> COALESCE(h.q, 0)"_s
                    .arg(net, monday, sunday)
                    .arg(week)),
            0)
            << "week " << week;
    }
    // Sales are never more than the stock on the shelf: a goods the history ordered and never
    // returned ends no month below zero.
    QStringList below;
    for (int m = 1; m <= 12; ++m)
        below << u"在庫数%1月 < 0"_s.arg(m);
    EXPECT_EQ(
        count(db, u"SELECT COUNT(*) FROM GoodsSub s WHERE s.商品コード IN (SELECT 商品コード FROM Hattyu) "
                  u"AND NOT EXISTS (SELECT 1 FROM Hattyu h WHERE h.商品コード = s.商品コード AND "
                  u"substr(h.発注番号, 9, 1) = '3') AND (在庫 < 0 OR "_s +
                      below.join(u" OR "_s) + u")"_s),
        0);
    EXPECT_GT(count(db, u"SELECT COUNT(*) FROM GoodsSub WHERE 販売数6月 > 0"_s), 100);

    // Steady sellers: sales in each of the last seven whole weeks. Seasonal goods: one month
    // sells three times the mean of the year. Slow movers: a year's sales below a tenth of the stock.
    QStringList weeks, monthSales;
    for (int w = 1; w <= 8; ++w)
        if (w != 4)
            weeks << u"販売数%1週 > 0"_s.arg(w);
    for (int m = 1; m <= 12; ++m)
        monthSales << u"販売数%1月"_s.arg(m);
    const QString year = u"("_s + monthSales.join(u" + "_s) + u")"_s;
    EXPECT_GT(count(db, u"SELECT COUNT(*) FROM GoodsSub WHERE "_s + weeks.join(u" AND "_s)), 10);
    QStringList peaks;
    for (const QString& m : monthSales)
        peaks << m + u" * 12 >= 3 * "_s + year;
    EXPECT_GT(count(db, u"SELECT COUNT(*) FROM GoodsSub WHERE "_s + year + u" >= 24 AND ("_s +
                            peaks.join(u" OR "_s) + u")"_s),
              5);
    EXPECT_GT(count(db, u"SELECT COUNT(*) FROM GoodsSub WHERE 在庫 >= 10 AND "_s + year + u" * 10 < 在庫"_s),
              5);
}

TEST_F(FirstDay, TheHandheldFileImportsIntoScanload) {
    const QString dir = tmp.filePath(u"demo"_s);
    ASSERT_EQ(storedb({u"demo"_s, dir, u"--goods"_s, u"800"_s, u"--date"_s, QString::fromLatin1(Day)}), 0);
    const QString file = dir + u"/HANDY.DAT"_s;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GT(lines.size(), 10);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 29) << i; // 28 bytes and CR
    EXPECT_TRUE(lines.last().isEmpty());

    const core::Settings s = settingsOf(dir);
    core::Database db(s.database, u"first_day_import"_s);
    db.open();
    scanload::TextImport import(db, scanload::ScanloadSettings::from(s), clock, s.inst.installDir);
    const scanload::ImportOutcome r =
        import.run({scanload::InputKind::Handheld, false, scanload::SupplierChoice::Master, 0,
                    scanload::PriceChoice::Master, file});
    ASSERT_EQ(r.status, scanload::ImportOutcome::Status::Done) << r.message.toStdString();
    EXPECT_EQ(r.counts.valid, lines.size() - 2);
    EXPECT_EQ(r.counts.rejected, 1);
    EXPECT_EQ(qsizetype(scanload::StagingTable(db).rows().size()), lines.size() - 2);
}

TEST_F(FirstDay, EmptyMakesTheMastersAlone) {
    const QString dir = tmp.filePath(u"empty"_s);
    QString out;
    ASSERT_EQ(
        storedb({u"demo"_s, dir, u"--goods"_s, u"300"_s, u"--empty"_s, u"--date"_s, QString::fromLatin1(Day)},
                &out),
        0);
    EXPECT_TRUE(out.contains(u" 0 transaction rows"_s)) << out.toStdString();
    const core::Settings s = settingsOf(dir);
    core::Database db(s.database, u"first_day_empty"_s);
    db.open();
    EXPECT_EQ(count(db, u"SELECT COUNT(*) FROM Hattyu"_s), 0);
    EXPECT_FALSE(QFile::exists(dir + u"/HANDY.DAT"_s));
    EXPECT_FALSE(QFile::exists(s.inst.operationLog(u"20100315"_s, s.shopCode)));
    QFile report(s.inst.dailyReport(u"20100315"_s, s.shopCode));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll(), QByteArray(65536, '\0'));
}

} // namespace
