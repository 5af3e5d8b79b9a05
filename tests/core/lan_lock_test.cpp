/*
 * Tests a station lock kept as a byte range in a shared file: creating the file, the exact range,
 * the waiting bar, the timeout box, and release on scope exit, exception or process death.
 * LanLockFile supplies a temporary folder, a recording prompt and a wait whose sleep is faked, and
 * LanLockTwoProcesses adds a child process to it. The rival station is a raw descriptor, a second
 * LanLock in this process, or this same test program run again with a filter. The first two work
 * only if separate descriptors in one process conflict, which classic per-process fcntl locks do
 * not.
 */
#include <core/LanLock.h>

#include <platform/Clock.h>
#include <platform/Cp932.h>
#include <platform/Prompt.h>
#include <platform/RangeLock.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

// Serves as both switch and argument: unset, the child test skips itself; set, it names the folder
// whose lock file the child takes.
const char* ChildDirVar = "STORE_LANLOCK_CHILD_DIR";

Settings settingsIn(const QString& dataDir) {
    Settings s;
    s.inst.installDir = dataDir;
    s.inst.dataDir = dataDir;
    s.shopCode = u"0003"_s;
    s.netUse = u"YES"_s;
    return s;
}

// Another station: a raw descriptor of the lock file.
struct OtherStation {
    int fd;
    // There is no O_CREAT, so a LanLock must have created the file before a station is built on
    // it.
    explicit OtherStation(const QString& path) : fd(::open(QFile::encodeName(path).constData(), O_RDWR)) {}
    ~OtherStation() { ::close(fd); }
    // Takes the range and gives it straight back, so a successful probe leaves nothing locked for
    // the checks that follow.
    bool canLock(qint64 offset, qint64 length) {
        if (!plat::RangeLock::tryLock(fd, offset, length))
            return false;
        plat::RangeLock::unlock(fd, offset, length);
        return true;
    }
};

TEST(LanLockText, WaitingBarAndFileText) {
    // The stars are seconds modulo 6, so 179 = 29 * 6 + 5 shows five. Spaces pad the tail to six
    // cells, so a shorter bar overwrites a longer one.
    const std::pair<int, const char*> bars[] = {{0, "他局で処理中      "}, {1, "他局で処理中 *    "},
                                                {5, "他局で処理中 *****"}, {6, "他局で処理中      "},
                                                {7, "他局で処理中 *    "}, {179, "他局で処理中 *****"}};
    for (auto [seconds, text] : bars)
        EXPECT_EQ(lockwait::waitingText(seconds), QString::fromUtf8(text)) << seconds;
    const QByteArray text = LanLock::fileText();
    // 18 full-width characters of two bytes each plus one single-byte space.
    EXPECT_EQ(text.size(), 37);
    EXPECT_EQ(plat::cp932::decode(text), u"ＶＭＰＯＳ ＬＡＮ対応用ロックファイル"_s);
}

class LanLockFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it.
    Settings s = settingsIn(dir.path());
    plat::FixedClock clock{QDateTime(QDate(2008, 5, 1), QTime(9, 0))};
    plat::RecordingPrompt prompt;
    QStringList line;
    plat::LockWait wait;
    void SetUp() override {
        wait = lockwait::make([this](const QString& t) { line << t; }, prompt);
        // Waits take no real time; the seconds shown by the bar advance with the calls to sleep,
        // not with a clock.
        wait.sleep = [](int) {};
    }
    QByteArray fileBytes() const {
        QFile f(s.inst.lanLockFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(LanLockFile, CreatedWithItsTextOrOpenedAsItIs) {
    LanLock a(s, prompt, nullptr);
    ASSERT_TRUE(a.create());
    EXPECT_TRUE(a.isOpen());
    EXPECT_EQ(fileBytes(), LanLock::fileText());

    QFile f(s.inst.lanLockFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("made by the register");
    f.close();
    LanLock b(s, prompt, nullptr);
    ASSERT_TRUE(b.create());
    EXPECT_EQ(fileBytes(), QByteArray("made by the register"));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

TEST_F(LanLockFile, CreateFailureIsShownAndLoggedAndPostingsGoOnWithoutIt) {
    // The log file goes in the day folder, which must exist before the failure can be logged.
    ASSERT_TRUE(QDir().mkpath(s.inst.dayFolder()));
    ASSERT_TRUE(QDir().mkpath(s.inst.lanLockFile())); // cannot be opened as a file
    OperationLog log(s, clock, prompt, u"20080501"_s);
    LanLock lock(s, prompt, &log);
    EXPECT_FALSE(lock.create());
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_EQ(prompt.entries[0].kind, u"error"_s);
    EXPECT_TRUE(prompt.entries[0].text.startsWith(u"ロックファイル作成エラー\n"_s));
    // The fixed first line is 13 characters with its newline, so anything longer carries a detail
    // text.
    EXPECT_GT(prompt.entries[0].text.size(), 13);

    QFile f(log.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The new log starts with a 64-byte header, which puts the error event in the second 64 bytes.
    // Its title takes 15 of the 16 bytes there, hence the one zero.
    const QByteArray ev = f.readAll().mid(64, 64);
    EXPECT_EQ(ev.mid(6, 16), plat::cp932::encode(u"ｴﾗｰ:ﾛｯｸﾌｧｲﾙ作成"_s) + QByteArray(1, '\0'));
    EXPECT_EQ(ev.mid(38, 22), plat::cp932::encodeCut(s.inst.lanLockFile(), 22));

    LanLock::Guard g = lock.acquire(wait);
    // A missing lock file still allows posting, unlike a cancelled wait, so callers must ask
    // mayPost() and not held().
    EXPECT_EQ(g.state(), LanLock::State::NoLockFile);
    EXPECT_TRUE(g.mayPost());
}

TEST_F(LanLockFile, LocksBytes1To38AndReleasesOnEveryExit) {
    LanLock lock(s, prompt, nullptr);
    ASSERT_TRUE(lock.create());
    OtherStation other(s.inst.lanLockFile());
    {
        LanLock::Guard g = lock.acquire(wait);
        ASSERT_TRUE(g.held());
        // Probes both edges: 1 and 38 are locked, 0 and 39 are free. The range runs past the 37
        // bytes of text, which byte-range locks permit.
        EXPECT_FALSE(other.canLock(1, 1));
        EXPECT_FALSE(other.canLock(38, 1));
        EXPECT_TRUE(other.canLock(0, 1));
        EXPECT_TRUE(other.canLock(39, 1));
        // The move hands over the lock without a gap, and the emptied guard must not release it.
        LanLock::Guard moved = std::move(g);
        EXPECT_FALSE(other.canLock(1, 38));
    }
    EXPECT_TRUE(other.canLock(1, 38));
    try {
        LanLock::Guard g = lock.acquire(wait);
        throw std::runtime_error("an engine error in the posting");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(other.canLock(1, 38));
    EXPECT_TRUE(line.isEmpty());
}

TEST_F(LanLockFile, TimeoutBoxLetsTheUserWaitOnOrCancel) {
    LanLock holder(s, prompt, nullptr), waiter(s, prompt, nullptr);
    ASSERT_TRUE(holder.create());
    ASSERT_TRUE(waiter.create());
    // Optional, so that the sleep callback can end this guard while the waiter is still inside
    // acquire().
    std::optional<LanLock::Guard> held = holder.acquire(wait);
    ASSERT_TRUE(held->held());
    // Shortens the wait only; the text of the box is fixed and still says 180 seconds.
    wait.timeoutSecs = 3;
    int sleeps = 0;
    wait.sleep = [&](int) {
        if (++sleeps == 6)
            held.reset(); // the other station ends its posting after the first box
    };
    prompt.queueAnswers({true});
    LanLock::Guard g = waiter.acquire(wait);
    EXPECT_TRUE(g.held());
    EXPECT_EQ(prompt.texts(), QStringList{u"ＬＡＮ排他タイムアウト（１８０秒）\n待ち続けますか？"_s});
    // The count starts again after the box: one second later it is 1.
    EXPECT_EQ(line.mid(0, 5),
              (QStringList{lockwait::waitingText(0), lockwait::waitingText(1), lockwait::waitingText(2),
                           lockwait::waitingText(3), lockwait::waitingText(1)}));
    // The holder could not take the lock back below while the waiter still had it.
    g.release();

    // Cancel: nothing is held, nothing released, the holder keeps its lock.
    held = holder.acquire(wait);
    prompt.clear();
    prompt.defaultAnswer = false;
    // Replaces the callback that resets held, so the holder keeps its lock through the whole wait.
    wait.sleep = [](int) {};
    LanLock::Guard cancelled = waiter.acquire(wait);
    EXPECT_EQ(cancelled.state(), LanLock::State::Cancelled);
    EXPECT_FALSE(cancelled.mayPost());
    cancelled.release();
    OtherStation other(s.inst.lanLockFile());
    EXPECT_FALSE(other.canLock(1, 38));
}

// The other station of the two-process test: holds the lock until a line arrives on stdin.
TEST(LanLockChild, HoldsUntilToldToRelease) {
    const QString d = qEnvironmentVariable(ChildDirVar);
    if (d.isEmpty())
        GTEST_SKIP() << "run by TwoProcesses only";
    Settings s = settingsIn(d);
    plat::RecordingPrompt prompt;
    LanLock lock(s, prompt, nullptr);
    ASSERT_TRUE(lock.create());
    LanLock::Guard g = lock.acquire(lockwait::make({}, prompt));
    ASSERT_TRUE(g.held());
    std::fputs("HELD\n", stdout);
    // Output to a pipe is buffered: without the flush the parent would wait for HELD while this
    // process waits for its line.
    std::fflush(stdout);
    // Returns on a newline or at end of input; the guard then goes out of scope and releases the
    // lock.
    char buf[16];
    (void)std::fgets(buf, sizeof buf, stdin);
}

class LanLockTwoProcesses : public LanLockFile {
protected:
    QProcess child;
    void startHolder() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildDirVar), dir.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=LanLockChild.*"_s});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        // HELD may arrive in pieces and after gtest's own output, so the pieces are collected
        // until it shows up or the child ends.
        while (!out.contains("HELD") && child.state() == QProcess::Running)
            if (child.waitForReadyRead(30000))
                out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("HELD")) << out.constData();
    }
    // A test that stops early would otherwise leave the child blocked on stdin with the lock held.
    void TearDown() override {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    }
};

TEST_F(LanLockTwoProcesses, SecondWaitsWithTheBarUntilTheFirstReleases) {
    startHolder();
    LanLock lock(s, prompt, nullptr);
    ASSERT_TRUE(lock.create());
    int sleeps = 0;
    wait.sleep = [&](int) {
        // Waiting for the child's exit makes sure the lock is gone before the next try, so the bar
        // stops at exactly three texts, 0 to 2.
        if (++sleeps == 3) {
            child.write("\n");
            ASSERT_TRUE(child.waitForFinished(30000));
        }
    };
    LanLock::Guard g = lock.acquire(wait);
    EXPECT_TRUE(g.held());
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(line,
              (QStringList{lockwait::waitingText(0), lockwait::waitingText(1), lockwait::waitingText(2)}));
}

TEST_F(LanLockTwoProcesses, KilledHolderReleasesItsLock) {
    startHolder();
    OtherStation probe(s.inst.lanLockFile());
    // Proves the child really holds the range, or the free lock after the kill would show nothing.
    EXPECT_FALSE(probe.canLock(1, 38));
    child.kill();
    // The system drops the lock when the dead process's descriptors close, so the exit must be
    // complete before acquire() can expect no wait.
    ASSERT_TRUE(child.waitForFinished(30000));
    LanLock lock(s, prompt, nullptr);
    ASSERT_TRUE(lock.create());
    LanLock::Guard g = lock.acquire(wait);
    EXPECT_TRUE(g.held());
    EXPECT_TRUE(line.isEmpty()); // no waiting at all
}

} // namespace
