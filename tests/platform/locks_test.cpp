#include <platform/PosixFile.h>
#include <platform/RangeLock.h>
#include <platform/SingleInstance.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat;

namespace {

// Runs fn in a child process and returns its result as the child's exit status.
bool inChild(const std::function<bool()>& fn) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(fn() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A child that runs take(), tells the parent whether it worked and then holds on until killed.
class Holder {
public:
    explicit Holder(const std::function<bool()>& take) {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const char ok = take() ? '1' : '0';
            (void)!::write(fds[1], &ok, 1);
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        char ok = '0';
        m_took = ::read(fds[0], &ok, 1) == 1 && ok == '1';
        ::close(fds[0]);
    }
    ~Holder() { kill(); }
    bool took() const { return m_took; }
    void kill() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    bool m_took = false;
};

class LockFile : public ::testing::Test {
protected:
    void SetUp() override {
        path = tmp.path() + QStringLiteral("/VMPOS.LCK");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64, 'x'));
    }
    PosixFile open() {
        PosixFile f;
        EXPECT_TRUE(f.open(path, PosixFile::ReadWrite)) << f.errorText().toStdString();
        return f;
    }
    QTemporaryDir tmp;
    QString path;
};

} // namespace

TEST_F(LockFile, ExcludesAnotherProcessUntilTheHolderDies) {
    Holder holder([this] {
        PosixFile* f = new PosixFile(open()); // held until the process is killed
        return RangeLock::tryLock(f->fd(), 1, 38);
    });
    ASSERT_TRUE(holder.took());

    PosixFile mine = open();
    QString err;
    EXPECT_FALSE(RangeLock::tryLock(mine.fd(), 1, 38, &err));
    EXPECT_TRUE(err.isEmpty()) << "a held lock is not an error";
    EXPECT_FALSE(RangeLock::tryLock(mine.fd(), 38, 10)) << "overlapping by one byte";
    EXPECT_TRUE(RangeLock::tryLock(mine.fd(), 39, 10)) << "the bytes after the region are free";

    holder.kill();
    EXPECT_TRUE(RangeLock::tryLock(mine.fd(), 1, 38));
    EXPECT_FALSE(inChild([this] {
        PosixFile other = open();
        return RangeLock::tryLock(other.fd(), 1, 38);
    })) << "now this process holds it";
    EXPECT_TRUE(RangeLock::unlock(mine.fd(), 1, 38));
    EXPECT_TRUE(inChild([this] {
        PosixFile other = open();
        return RangeLock::tryLock(other.fd(), 1, 38);
    }));
}

TEST_F(LockFile, TwoOpensInOneProcessExcludeEachOther) {
    PosixFile first = open();
    PosixFile second = open();
    ASSERT_TRUE(RangeLock::tryLock(first.fd(), 1, 38));
    EXPECT_FALSE(RangeLock::tryLock(second.fd(), 1, 38));
    {
        // Closing some other descriptor of the file keeps the lock (it would drop a classic one).
        PosixFile third = open();
    }
    EXPECT_FALSE(RangeLock::tryLock(second.fd(), 1, 38));
    first.close();
    EXPECT_TRUE(RangeLock::tryLock(second.fd(), 1, 38));
}

TEST_F(LockFile, WaitReportsTheSecondsAndAsksAtTheTimeout) {
    struct Case {
        const char* name;
        int releaseAfterSleeps; // the holder lets go after this many pauses; -1 never
        QList<bool> timeoutAnswers;
        bool locked;
        QList<int> waited;
        int timeouts;
    } cases[] = {
        {"holder lets go", 3, {}, true, {0, 1, 2}, 0},
        {"wait on once, then give up", -1, {true, false}, false, {0, 1, 2, 3, 1, 2, 3}, 2},
        {"free at once", 0, {}, true, {}, 0},
    };
    for (const Case& c : cases) {
        PosixFile holder = open();
        PosixFile mine = open();
        if (c.releaseAfterSleeps != 0) {
            ASSERT_TRUE(RangeLock::tryLock(holder.fd(), 1, 38));
        }
        QList<int> waited;
        int timeouts = 0;
        int sleeps = 0;
        QList<bool> answers = c.timeoutAnswers;
        LockWait wait;
        wait.timeoutSecs = 3;
        wait.onWaiting = [&](int s) { waited << s; };
        wait.onTimeout = [&] {
            ++timeouts;
            return !answers.isEmpty() && answers.takeFirst();
        };
        wait.sleep = [&](int ms) {
            EXPECT_EQ(ms, 1000);
            if (++sleeps == c.releaseAfterSleeps)
                holder.close();
        };
        QString err;
        EXPECT_EQ(lockWithWait(mine.fd(), 1, 38, wait, &err), c.locked) << c.name;
        EXPECT_EQ(waited, c.waited) << c.name;
        EXPECT_EQ(timeouts, c.timeouts) << c.name;
        EXPECT_TRUE(err.isEmpty()) << c.name;
    }

    LockWait wait;
    bool waitedOnError = false;
    wait.onWaiting = [&](int) { waitedOnError = true; };
    QString err;
    EXPECT_FALSE(lockWithWait(-1, 1, 38, wait, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(waitedOnError);
}

TEST(SingleInstance, OneHolderAcrossProcesses) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString name = QStringLiteral("Procura");
    {
        std::optional<SingleInstance> mine(std::in_place, name);
        EXPECT_EQ(mine->lockPath(), runtime.path() + QStringLiteral("/Procura.lock"));
        ASSERT_TRUE(mine->acquire());
        EXPECT_FALSE(inChild([&] { return SingleInstance(name).acquire(); }));
        EXPECT_TRUE(inChild([&] { return SingleInstance(QStringLiteral("ScanloadChk")).acquire(); }));

        // A program started from the holder does not inherit the lock. The pipe closes when the
        // child has gone through exec.
        int execed[2];
        ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
        const pid_t started = ::fork();
        if (started == 0) {
            ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(execed[1]);
        char byte;
        ASSERT_EQ(::read(execed[0], &byte, 1), 0);
        ::close(execed[0]);
        mine.reset();
        EXPECT_TRUE(inChild([&] { return SingleInstance(name).acquire(); }));
        ::kill(started, SIGKILL);
        ::waitpid(started, nullptr, 0);
    }

    Holder holder([&] { return (new SingleInstance(name))->acquire(); });
    ASSERT_TRUE(holder.took());
    SingleInstance mine(name);
    EXPECT_FALSE(mine.acquire());
    holder.kill();
    EXPECT_TRUE(mine.acquire());
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(PosixFile, PositionedReadWriteAndErrors) {
    QTemporaryDir tmp;
    PosixFile f;
    EXPECT_FALSE(f.open(tmp.path() + QStringLiteral("/none.DAY"), PosixFile::ReadWrite));
    EXPECT_FALSE(f.errorText().isEmpty());

    ASSERT_TRUE(f.open(tmp.path() + QStringLiteral("/20080501 0001.DAY"), PosixFile::ReadWriteCreate));
    EXPECT_TRUE(f.writeAt(0, QByteArray(16, '\0')));
    EXPECT_TRUE(f.writeAt(4, QByteArrayLiteral("ab")));
    EXPECT_TRUE(f.append(QByteArrayLiteral("\r\n")));
    EXPECT_TRUE(f.sync());
    EXPECT_EQ(f.size(), 18);
    QByteArray got;
    EXPECT_TRUE(f.readAt(3, 4, &got));
    EXPECT_EQ(got, QByteArrayLiteral("\0ab\0"));
    EXPECT_FALSE(f.readAt(16, 4, &got)) << "short read";
    EXPECT_FALSE(f.errorText().isEmpty());

    PosixFile log;
    ASSERT_TRUE(log.open(tmp.path() + QStringLiteral("/20080501 0001.day"), PosixFile::Append));
    EXPECT_EQ(log.path(), tmp.path() + QStringLiteral("/20080501 0001.DAY"));
    EXPECT_TRUE(log.writeAt(0, QByteArrayLiteral("++"))) << "append mode writes at the end";
    EXPECT_EQ(f.readAll().right(4), QByteArrayLiteral("\r\n++"));
}
