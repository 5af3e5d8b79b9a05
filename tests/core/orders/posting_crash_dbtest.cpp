#include <support/PostingRun.h>
#include <support/ProgramProcess.h>
#include <support/ServerSessions.h>
#include <support/StoreCheck.h>
#include <support/StoreFixture.h>

#include <core/DailyReport.h>
#include <platform/RangeLock.h>

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The slip numbers of every "$$" record of a log image, in order.
QStringList loggedSlips(const QByteArray& log) {
    QStringList slips;
    for (qsizetype at = core::oplog::HeaderSize; at + core::oplog::SlotSize <= log.size();) {
        if (log.mid(at, 2) == "$$") {
            slips << QString::fromLatin1(log.mid(at + 88, 13));
            at += core::oplog::SlipSize;
        } else {
            at += core::oplog::SlotSize;
        }
    }
    return slips;
}

// Holds a lock region of a file from this process, as another station would, until destroyed.
class HeldRegion {
public:
    HeldRegion(const QString& path, qint64 offset, qint64 length) {
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR);
        m_held = m_fd >= 0 && plat::RangeLock::tryLock(m_fd, offset, length);
    }
    ~HeldRegion() {
        if (m_fd >= 0)
            ::close(m_fd); // an open-file-description lock ends with its last descriptor
    }
    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// A posting program killed (SIGKILL) at a random point of its 200-line postings, then the next
// start: every slip in Hattyu is in the operation log exactly once and in the daily report exactly
// once, and no file step is left due. Each round runs on a fresh store. The first round runs to its end and
// measures the postings; the others are killed at a random moment within that time. The moment
// between a commit and the last file is short, so in two rounds of three another station holds
// the daily report or the operation log meanwhile: the child's file step then waits or fails, and
// the kill finds committed slips whose files are still due. After the restart the whole store is
// checked as after the stations' runs. FAULTS_KILL_ROUNDS sets the rounds (scripts/faults runs more).
TEST(PostingCrash, NoCommittedSlipIsMissingFromTheFilesAfterTheNextStart) {
    bool set = false;
    const int wanted = qEnvironmentVariableIntValue("FAULTS_KILL_ROUNDS", &set);
    const int Rounds = set && wanted > 1 ? wanted : 30;
    constexpr int Slips = 3;
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    qint64 runMs = 0;
    int killed = 0, held = 0, between = 0, reportWrong = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        storetest::StoreFixture f;
        f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
        const QMap<QString, qint64> stockBefore = storetest::stockNow(f.db());
        QProcess child;
        child.start(QStringLiteral(POSTING_CHILD),
                    {f.registryPath(), f.businessDay().toString(Qt::ISODate), QString::number(Slips)});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(storetest::waitForLine(child, "ready", 20000))
            << child.readAllStandardError().toStdString();
        // The child has opened the day's files; the other station takes one of them now.
        std::optional<HeldRegion> other;
        if (round > 0 && round % 3 == 1)
            other.emplace(f.dailyReportPath(), core::DailyReport::LockOffset, core::DailyReport::LockLength);
        else if (round > 0 && round % 3 == 2)
            other.emplace(f.installation().operationLog(f.businessDay().toString(u"yyyyMMdd"_s), u"0001"_s),
                          0, 0);
        if (other) {
            ASSERT_TRUE(other->held());
            ++held;
        }
        QElapsedTimer t;
        t.start();
        if (round == 0) {
            ASSERT_TRUE(child.waitForFinished(60000));
            ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
            runMs = qMax<qint64>(t.elapsed(), 1);
        } else {
            // With a file held, the first slip is committed and its files are due once it is
            // posted; the kill comes somewhere after that.
            if (other)
                ASSERT_TRUE(storetest::waitForLine(child, "posted", 20000))
                    << child.readAllStandardError().toStdString();
            // The kill comes within the first two thirds of an undisturbed run, so most rounds are
            // killed however fast the machine runs the later rounds.
            if (!child.waitForFinished(int(random.bounded(quint32(runMs * 2 / 3 + 1))))) {
                child.kill();
                ASSERT_TRUE(child.waitForFinished(10000));
                ++killed;
            }
        }
        other.reset();
        storetest::waitForKilledSessions(f);
        const bool due = f.count(u"SlipFileSteps"_s) > 0;
        between += due ? 1 : 0;

        storetest::PostingRun run(f); // the next start
        ASSERT_TRUE(run.start()) << run.prompt.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(f.count(u"SlipFileSteps"_s), 0);
        if (due)
            EXPECT_TRUE(run.messageLines.join(u"\n"_s).contains(u"前回中断した伝票"_s));

        storetest::CheckInput in;
        in.businessDay = f.businessDay().toString(u"yyyyMMdd"_s);
        in.stockBefore = stockBefore;
        const storetest::StoreCheck check = storetest::checkStore(f.db(), run.settings, in);
        EXPECT_TRUE(check.sound()) << check.summary().toStdString();
        reportWrong += check.summary().contains(u"the daily report"_s) ? 1 : 0;

        QMap<QString, int> logged;
        for (const QString& slip : loggedSlips(storetest::fileBytes(run.log->path())))
            ++logged[slip];
        QSqlQuery q = f.db().exec(u"SELECT DISTINCT 発注番号 FROM Hattyu"_s);
        while (q.next())
            EXPECT_EQ(logged.value(q.value(0).toString()), 1) << q.value(0).toString().toStdString();
    }
    EXPECT_GE(killed, Rounds / 4) << "the postings ended before the kill too often";
    EXPECT_GE(between, held) << "a round with a file held left no files due";
    std::printf("killed %d of %d runs, %d with files due; the daily report not the slips' sum: %d\n", killed,
                Rounds - 1, between, reportWrong);
}

} // namespace
