/*
 * Damages a freshly built store in one way at a time and expects the store check to name that
 * damage. Each turn posts a purchase and a return, runs a reflect over staged lines, applies one
 * entry of the damage table and only then calls the check. The entry called none takes the same
 * path unharmed and must come out sound, so the faults found elsewhere come from the damage and
 * not from the set-up.
 */
#include "StagedLines.h"
#include "Stations.h"

#include <support/PostingRun.h>
#include <support/StoreFixture.h>

#include <scanload/Reflect.h>

#include <QFile>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Adds bytes behind what the file holds and creates it when it does not exist. A failed open ends
// only this helper; the test goes on with the failure recorded.
void appendTo(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write(bytes);
}

// The store the damages are done to: a purchase of three lines, a return of one and a reflect of
// four staged lines, each whole in the database and the files.
struct Posted {
    storetest::PostingRun& run;
    std::vector<postingtest::Line> purchase;
};

// The apply function must leave run.log and run.report in place, since the loop resets them after
// it. An empty fault means that the check has to find nothing.
struct Damage {
    const char* name;
    std::function<void(storetest::StoreFixture&, Posted&)> apply;
    const char* fault;  // a part of the fault text the check gives
    bool marks = false; // the damage needs the staging table's mark of what was ordered
};

bool marksStagedLines(storetest::StoreFixture& f) {
    // The condition matches no row, but the empty result still carries the column names, and those
    // are all that is asked for.
    return f.db().exec(u"SELECT * FROM Scanload WHERE 1 = 0"_s).record().contains(u"反映伝票番号"_s);
}

// The check finds each kind of damage the fault runs look for; on an undamaged store it finds none.
TEST(StoreCheck, FindsEachKindOfDamage) {
    const Damage damages[] = {
        {"none", [](storetest::StoreFixture&, Posted&) {}, ""},
        {"a row lost",
         [](storetest::StoreFixture& f, Posted&) { f.db().exec(u"DELETE FROM Hattyu WHERE 行番号 = 2"_s); },
         "line 2"},
        {"a torn log record",
         [](storetest::StoreFixture&, Posted& p) {
             appendTo(p.run.log->path(), QByteArray("##", 2) + QByteArray(20, '\0'));
         },
         "torn operation log record"},
        {"the slips missing from the log",
         [](storetest::StoreFixture&, Posted& p) {
             QFile file(p.run.log->path());
             // Cuts off the records and keeps the header: the slips stay in the database with
             // nothing in the log to match them.
             ASSERT_TRUE(file.resize(core::oplog::HeaderSize));
         },
         "not in the log"},
        {"the daily report short",
         [](storetest::StoreFixture& f, Posted&) { QFile(f.dailyReportPath()).resize(100); },
         "the daily report is 100 bytes"},
        {"the daily report without the slips",
         [](storetest::StoreFixture& f, Posted&) {
             // Removed first because appendTo would otherwise put the zeros behind the real
             // postings.
             QFile(f.dailyReportPath()).remove();
             appendTo(f.dailyReportPath(), QByteArray(65536, '\0'));
         },
         "daily report 0 pieces"},
        {"the daily report took the purchase twice",
         [](storetest::StoreFixture& f, Posted& p) {
             QList<core::ReportLine> lines;
             // Books the purchase again with the same amounts: 2 × 100 = 200, 1 × 105 = 105 and 3
             // × 101 = 303.
             for (const postingtest::Line& l : p.purchase)
                 lines.append({l.code, l.q, l.q * l.p});
             ASSERT_TRUE(p.run.report->update(f.dailyReportPath(), false, lines, false));
         },
         "in 3 postings, the slips make"},
        {"stock changed",
         [](storetest::StoreFixture& f, Posted&) {
             f.db().exec(u"UPDATE GoodsSub SET 在庫 = 在庫 + 1 WHERE 商品コード = '100000000001'"_s);
         },
         "stock of 100000000001"},
        {"a reported slip not stored",
         [](storetest::StoreFixture& f, Posted&) {
             appendTo(f.dataDir() + u"/posted.txt"_s, "2008050129999 3\n");
         },
         "reported slip 2008050129999"},
        {"a slip number twice",
         [](storetest::StoreFixture& f, Posted& p) {
             // The copy starts behind the header, so that only records follow the records already
             // there.
             QByteArray image = storetest::fileBytes(p.run.log->path());
             appendTo(p.run.log->path(), image.mid(core::oplog::HeaderSize)); // the slips posted again
             // The copied rows keep their slip and line numbers; adding 1000 to the processing
             // number sets them apart from the originals.
             f.db().exec(u"INSERT INTO Hattyu (処理ナンバー, 発注番号, 商品コード, 行番号) SELECT "
                         u"処理ナンバー + 1000, 発注番号, 商品コード, 行番号 FROM Hattyu"_s);
         },
         "slip numbers taken by two postings"},
        {"a staged line ordered twice",
         [](storetest::StoreFixture& f, Posted&) {
             // Only the order table changes. The staging table keeps its marks, so the two no
             // longer agree on the amount.
             f.db().exec(u"UPDATE Hattyu SET 発注数 = 発注数 * 2 WHERE 印刷済みフラグ = :No AND 行番号 = 1"_s,
                         {{u":No"_s, false}});
         },
         "marked as ordered", true},
        {"a staged line marked by a slip not stored",
         [](storetest::StoreFixture& f, Posted&) {
             f.db().exec(u"UPDATE Scanload SET 反映伝票番号 = '2008050109999' WHERE 単価 = 100"_s);
         },
         "marked as ordered by slip 2008050109999, which is not in Hattyu", true},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        storetest::StoreFixture f;
        f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
        // Saved before the first posting, as the state the postings start from.
        storetest::saveStock(storetest::stockNow(f.db()), f.dataDir() + u"/stock-before.txt"_s);
        storetest::PostingRun run(f);
        ASSERT_TRUE(run.start());
        Posted posted{
            run, {{postingtest::Choco, 2, 100}, {postingtest::Chips, 1, 105}, {postingtest::Cells, 3, 101}}};
        const procura::PostSlipResult r =
            run.post(run.header(orders::Mode::Purchase),
                     storetest::PostingRun::grid(orders::Mode::Purchase, posted.purchase, false));
        ASSERT_TRUE(r.posted()) << r.message.toStdString();
        // Reports the purchase as its slip number followed by 3, its count of lines. The return
        // gets no such line.
        appendTo(f.dataDir() + u"/posted.txt"_s, r.slipNumber.toLatin1() + " 3\n");
        const procura::PostSlipResult back =
            run.post(run.header(orders::Mode::Return),
                     storetest::PostingRun::grid(orders::Mode::Return, {{postingtest::Chips, 1, 90}}, false));
        ASSERT_TRUE(back.posted()) << back.message.toStdString();

        faults::StoreRecords records;
        records.faxSupplier = 1;
        records.eosSupplier = 2;
        records.goods = {postingtest::Choco, postingtest::Chips};
        faults::stageLines(f.db(), records, 4, 7, f.businessDay(), scanload::Reflect::SlipLines,
                           scanload::Reflect::SlipLines);
        core::Settings scanloadSettings = f.settings(core::Program::Scanload);
        const plat::Registry registry = f.registry();
        const core::StoreServices services{scanloadSettings, registry,   f.db(),
                                           f.clock(),        run.prompt, run.shell};
        // Works on the run's own day and log, so it has to come before the log is reset.
        scanload::Reflect reflect(services, scanload::ScanloadSettings::from(scanloadSettings), *run.day,
                                  *run.log, nullptr);
        const scanload::ReflectOutcome reflected = reflect.run({u"1"_s, u"2008/05/02"_s, u"2"_s});
        ASSERT_EQ(reflected.status, scanload::ReflectOutcome::Status::Done)
            << reflected.message.toStdString();

        // A table without the mark column fails this entry and the loop goes on with the next; a
        // failed ASSERT above ends the whole test.
        if (d.marks && !marksStagedLines(f)) {
            ADD_FAILURE() << "the staging table does not mark what the reflect ordered (反映伝票番号)";
            continue;
        }
        d.apply(f, posted);
        // The damages use the log's path and the report's update, so both objects have to live
        // until the damage is done.
        run.log.reset();
        run.report.reset();
        const storetest::StoreCheck c = storetest::checkStore(f.db(), f.settings(), faults::checkInput(f));
        if (*d.fault == '\0')
            EXPECT_TRUE(c.sound()) << c.summary().toStdString();
        else
            EXPECT_TRUE(c.summary().contains(QString::fromUtf8(d.fault))) << c.summary().toStdString();
    }
}

} // namespace
