#include <core/orders/SlipFileSteps.h>

#include <support/PostingRun.h>
#include <support/StoreFixture.h>

#include <core/DailyReport.h>
#include <core/DailyReportImage.h>
#include <core/LittleEndian.h>
#include <platform/Cp932.h>

#include <QProcess>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orders::Mode;
using orders::SlipFiles;
using orders::SlipFileSteps;
using storetest::fileBytes;

namespace {

// The file steps of a posting that ended right after its commit: the row is in the store, the
// files have nothing of the slip yet.
class SlipFileStepsTest : public ::testing::Test {
protected:
    storetest::StoreFixture f;
    storetest::PostingRun run{f};

    void SetUp() override {
        f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
        ASSERT_TRUE(run.start());
    }
    core::StoreServices services() {
        static plat::RecordingShellOpener shell;
        registry = f.registry();
        return {run.settings, registry, f.db(), f.clock(), run.prompt, shell};
    }
    core::DayFiles day() { return {*run.day, *run.log, *run.report, nullptr}; }

    SlipFiles purchase(const QString& slipNumber, int serial) {
        SlipFiles s;
        s.businessDay = u"20080501"_s;
        s.slipNumber = slipNumber;
        s.logOffset = run.log->size();
        s.slip.serial = serial;
        s.slip.kind = core::oplog::PurchaseKind;
        s.slip.total = 360;
        s.slip.lineCount = 1;
        s.slip.slipNumber = slipNumber;
        core::oplog::Line l;
        l.serial = serial;
        l.kind = core::oplog::PurchaseKind;
        l.goodsCode = u"100000000001"_s;
        l.price = 120;
        l.quantity = 3;
        l.amount = 360;
        s.lines = {l};
        s.report = true;
        s.reportLines = {{u"100000000001"_s, 3, 360}};
        return s;
    }
    // Records the steps in a committed transaction, as the posting does, and does none of them.
    qint64 recordOnly(const SlipFiles& files, qint64 pid = 0) {
        core::WriteTransaction t(f.db());
        const qint64 id = SlipFileSteps(services(), day()).record(files);
        if (pid != 0)
            f.db().exec(u"UPDATE SlipFileSteps SET プロセス番号 = :Pid WHERE 記録番号 = :Id"_s,
                        {{u":Pid"_s, pid}, {u":Id"_s, id}});
        t.commit();
        return id;
    }
    int slipRecords(const QString& slipNumber) {
        const QByteArray log = fileBytes(run.log->path());
        const QByteArray number = plat::cp932::encode(slipNumber);
        int n = 0;
        for (qsizetype at = log.indexOf("$$"); at >= 0; at = log.indexOf("$$", at + 1))
            n += log.mid(at + 88, 13) == number ? 1 : 0;
        return n;
    }
    qint64 reportQuantity() { return core::le::get16(fileBytes(f.dailyReportPath()), 56632); }

    plat::Registry registry;
};

TEST(OperationLogSlips, FindsASlipRecordByItsNumber) {
    core::oplog::Slip s;
    s.slipNumber = u"2008050120012"_s;
    core::oplog::Line l;
    l.goodsCode = u"2008050120013"_s; // a line record holding the other number is not a slip record
    const QByteArray records = core::oplog::header(QDateTime(QDate(2008, 5, 1), QTime(10, 0)), u"0001"_s) +
                               core::oplog::event(QTime(10, 0), u"起動"_s, {}, {}, {}, 1) +
                               core::oplog::slip(s) + core::oplog::line(l);
    EXPECT_TRUE(core::oplog::containsSlip(records, u"2008050120012"_s));
    EXPECT_FALSE(core::oplog::containsSlip(records, u"2008050120013"_s));
    EXPECT_FALSE(core::oplog::containsSlip(records.left(64 * 2), u"2008050120012"_s));
    EXPECT_FALSE(core::oplog::containsSlip({}, u"2008050120012"_s));
}

// A start after the crash writes the slip's records and report lines, removes the row, tells the
// user and logs the event.
TEST_F(SlipFileStepsTest, StartAfterACrashFinishesTheSteps) {
    recordOnly(purchase(u"2008050120012"_s, 12));
    ASSERT_EQ(slipRecords(u"2008050120012"_s), 0);
    QStringList lines;
    const QStringList done =
        SlipFileSteps(services(), day()).finishDue([&](const QString& t) { lines << t; });
    EXPECT_EQ(done, QStringList{u"2008050120012"_s});
    EXPECT_EQ(lines, QStringList{SlipFileSteps::recoveredText(u"2008050120012"_s)});
    EXPECT_EQ(slipRecords(u"2008050120012"_s), 1);
    EXPECT_EQ(reportQuantity(), 3);
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 0);
    const QByteArray log = fileBytes(run.log->path());
    const qsizetype event = log.lastIndexOf("**");
    ASSERT_GT(event, 0);
    EXPECT_EQ(plat::cp932::decode(log.mid(event + 6, 16)).remove(QChar(0)), SlipFileSteps::recoveredEvent());
    EXPECT_TRUE(run.prompt.entries.isEmpty());

    // Nothing is due any more.
    EXPECT_TRUE(SlipFileSteps(services(), day()).finishDue({}).isEmpty());
    EXPECT_EQ(slipRecords(u"2008050120012"_s), 1);
}

// A row an earlier version left in its JSON form is recovered as a row of today's form.
TEST_F(SlipFileStepsTest, ARowOfTheEarlierFormIsRecovered) {
    const qint64 id = recordOnly(purchase(u"2008050120012"_s, 12));
    f.db().exec(
        u"UPDATE SlipFileSteps SET ログ内容 = :Log, 日報内容 = :Report WHERE 記録番号 = :Id"_s,
        {{u":Log"_s,
          uR"({"lines":[{"amount":360,"code":"100000000001","flag":0,"group":0,"kind":2,)"
          uR"("master":0,"price":120,"quantity":3,"second":"","serial":12,"stock":0,"unitCost":0}],)"
          uR"("slip":{"delivery":0,"hour":0,"kind":2,"lines":1,"minute":0,"serial":12,)"
          uR"("slipNumber":"2008050120012","staff":0,"station":1,"supplier":"","total":360}})"_s},
         {u":Report"_s, uR"({"lines":[{"amount":360,"code":"100000000001","quantity":3}],"return":false})"_s},
         {u":Id"_s, id}});
    EXPECT_EQ(SlipFileSteps(services(), day()).finishDue({}), QStringList{u"2008050120012"_s});
    EXPECT_EQ(slipRecords(u"2008050120012"_s), 1);
    EXPECT_EQ(reportQuantity(), 3);
    const QByteArray log = fileBytes(run.log->path());
    EXPECT_TRUE(log.contains("100000000001"));
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 0);
}

// The log step was done when the program ended (its mark was not): the records are not written
// twice, and a later slip of the same number (an order correction) is told apart by where the
// records of the slip begin.
TEST_F(SlipFileStepsTest, LogStepIsNotDoneTwice) {
    const SlipFiles first = purchase(u"2008050120012"_s, 12);
    recordOnly(first);
    ASSERT_TRUE(run.log->writeSlip(first.slip, first.lines));
    SlipFileSteps(services(), day()).finishDue({});
    EXPECT_EQ(slipRecords(u"2008050120012"_s), 1);
    EXPECT_EQ(reportQuantity(), 3);

    // The same number again, after the first one's records.
    recordOnly(purchase(u"2008050120012"_s, 12));
    SlipFileSteps(services(), day()).finishDue({});
    EXPECT_EQ(slipRecords(u"2008050120012"_s), 2);
    EXPECT_EQ(reportQuantity(), 6);
}

// Rows of another station, and of a program of this station that is still running, are theirs to
// finish.
TEST_F(SlipFileStepsTest, RowsOfOthersAreLeftAlone) {
    QProcess alive;
    alive.start(u"sleep"_s, {u"30"_s});
    ASSERT_TRUE(alive.waitForStarted());
    recordOnly(purchase(u"2008050120012"_s, 12), alive.processId());
    const qint64 otherStation = recordOnly(purchase(u"2008050120013"_s, 13));
    f.db().exec(u"UPDATE SlipFileSteps SET レジ番号 = 2 WHERE 記録番号 = :Id"_s, {{u":Id"_s, otherStation}});

    EXPECT_TRUE(SlipFileSteps(services(), day()).finishDue({}).isEmpty());
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 2);
    EXPECT_EQ(reportQuantity(), 0);

    // Once that program has ended, its row is this station's to finish.
    alive.kill();
    ASSERT_TRUE(alive.waitForFinished());
    EXPECT_EQ(SlipFileSteps(services(), day()).finishDue({}), QStringList{u"2008050120012"_s});
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 1);
}

// A daily report that cannot take the slip leaves its step due; the log step stays done. The next
// posting finishes it first.
TEST_F(SlipFileStepsTest, FailedReportStepIsFinishedBeforeTheNextPosting) {
    QFile report(f.dailyReportPath());
    const QByteArray image = fileBytes(f.dailyReportPath());
    ASSERT_TRUE(report.resize(100));
    const procura::PostSlipResult r =
        run.post(run.header(Mode::Purchase),
                 storetest::PostingRun::grid(Mode::Purchase, {{postingtest::Choco, 2, 120}}, false));
    ASSERT_TRUE(r.posted());
    EXPECT_TRUE(r.logWritten);
    EXPECT_FALSE(r.reportUpdated);
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 1);

    ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
    report.write(image);
    report.close();
    run.messageLines.clear();
    const procura::PostSlipResult next =
        run.post(run.header(Mode::Purchase),
                 storetest::PostingRun::grid(Mode::Purchase, {{postingtest::Chips, 1, 90}}, false));
    ASSERT_TRUE(next.posted());
    EXPECT_EQ(run.messageLines.first(), SlipFileSteps::recoveredText(r.slipNumber));
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 0);
    EXPECT_EQ(reportQuantity(), 3);
    EXPECT_EQ(slipRecords(r.slipNumber), 1);
}

// A program that died inside the daily report's lock left its step begun, with the bytes it was
// changing. The next holder of the lock settles it by what the file holds: the new bytes (written,
// never added again), the old ones (not written: written now, once), or neither (someone else
// changed them: left as it is, the user told with the slip's number).
TEST_F(SlipFileStepsTest, AReportStepBegunByAProgramThatDiedIsSettledByTheFilesBytes) {
    struct Case {
        const char* what;
        int fileHolds;   // 0 the image before the slip, 1 after it, 2 after it and a sale of another program
        qint64 quantity; // the day total afterwards
        qint64 rowsLeft;
        bool told;
    };
    const Case cases[] = {
        {"not written", 0, 3, 0, false},
        {"written", 1, 3, 0, false},
        {"changed since", 2, 5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray start = fileBytes(f.dailyReportPath());
        const SlipFiles files = purchase(u"2008050120012"_s, 12);
        const qint64 id = recordOnly(files);
        core::DailyReportImage after(start);
        core::DailyReport::apply(after, files.reportLines, false, false, 10);
        const QString changes = core::changesText(core::imageChanges(start, after.bytes()));
        f.db().exec(u"UPDATE SlipFileSteps SET 日報状態 = 2, 日報変更 = :C WHERE 記録番号 = :Id"_s,
                    {{u":C"_s, changes}, {u":Id"_s, id}});
        core::DailyReportImage held = c.fileHolds == 0 ? core::DailyReportImage(start) : after;
        if (c.fileHolds == 2)
            held.addTotals(2, 500, 10); // the register's own update over the same totals
        QFile report(f.dailyReportPath());
        ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
        report.write(held.bytes());
        report.close();
        run.prompt.entries.clear();

        SlipFileSteps(services(), day()).finishDue({});
        EXPECT_EQ(reportQuantity(), c.quantity);
        EXPECT_EQ(f.count(u"SlipFileSteps"_s), c.rowsLeft);
        EXPECT_EQ(run.prompt.texts().join(u"|"_s).contains(u"2008050120012"_s), c.told);
        if (c.fileHolds == 2)
            EXPECT_EQ(fileBytes(f.dailyReportPath()), held.bytes()) << "the report is not touched";
        // Settled once: another start changes nothing.
        SlipFileSteps(services(), day()).finishDue({});
        EXPECT_EQ(reportQuantity(), c.quantity);
        f.db().exec(u"DELETE FROM SlipFileSteps"_s);
        ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
        report.write(start);
        report.close();
    }
}

// In LAN mode the shop's file and the station's copy are separate steps: a copy that cannot take
// the slips (damaged) never makes the shop's file take one twice, and the user is told once a slip.
TEST(SlipFileStepsLan, ADamagedStationCopyIsToldOnceASlipAndTheShopsFileTakesEachOnce) {
    storetest::StoreFixture f;
    f.setVmpos(u"KIHON"_s, u"NetUse"_s, u"YES"_s);
    f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
    storetest::PostingRun run{f};
    ASSERT_TRUE(run.start());
    const QString station = run.report->stationPath(u"20080501"_s);
    {
        QFile copy(station);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(QByteArray(100, 'x'));
    }
    const qint64 quantities[] = {1, 2, 4, 8};
    QStringList slips;
    for (const qint64 q : quantities) {
        run.prompt.entries.clear();
        const procura::PostSlipResult r =
            run.post(run.header(Mode::Purchase),
                     storetest::PostingRun::grid(Mode::Purchase, {{postingtest::Choco, q, 100}}, false));
        ASSERT_TRUE(r.posted());
        EXPECT_TRUE(r.reportUpdated);
        EXPECT_FALSE(r.stationUpdated);
        slips << r.slipNumber;
        int told = 0;
        for (const QString& t : run.prompt.texts())
            told += t.contains(r.slipNumber) ? 1 : 0;
        EXPECT_EQ(told, 1) << run.prompt.texts().join(u" | "_s).toStdString();
        for (const QString& earlier : slips.mid(0, slips.size() - 1))
            EXPECT_FALSE(run.prompt.texts().join(u"|"_s).contains(earlier)) << "told again";
    }
    EXPECT_EQ(core::le::get16(fileBytes(f.dailyReportPath()), 56632), 15);
    EXPECT_EQ(fileBytes(station), QByteArray(100, 'x'));
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 0);
}

} // namespace
