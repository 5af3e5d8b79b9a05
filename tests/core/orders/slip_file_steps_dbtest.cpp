#include <core/orders/SlipFileSteps.h>

#include <support/PostingRun.h>
#include <support/StoreFixture.h>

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
    const orders::PostSlipResult r =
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
    const orders::PostSlipResult next =
        run.post(run.header(Mode::Purchase),
                 storetest::PostingRun::grid(Mode::Purchase, {{postingtest::Chips, 1, 90}}, false));
    ASSERT_TRUE(next.posted());
    EXPECT_EQ(run.messageLines.first(), SlipFileSteps::recoveredText(r.slipNumber));
    EXPECT_EQ(f.count(u"SlipFileSteps"_s), 0);
    EXPECT_EQ(reportQuantity(), 3);
    EXPECT_EQ(slipRecords(r.slipNumber), 1);
}

} // namespace
