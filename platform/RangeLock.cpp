/*
 * Takes and releases byte-range locks through one non-blocking system call, and builds waiting on
 * top by trying again. setLock() sorts the outcome into got it, held by another, or failed, and
 * lockWithWait() hands that to retryWithWait(), which goes on only while the lock is held
 * elsewhere.
 */
#include "RangeLock.h"

#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace plat {

namespace {

enum class Result { Locked, Held, Failed };

Result setLock(int fd, short type, qint64 offset, qint64 length, QString* err) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    // A length of 0 means up to the end of the file, however far it grows.
    fl.l_len = length;
    fl.l_pid = 0; // required by open-file-description locks
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) {
            if (err)
                err->clear();
            return Result::Locked;
        }
        const int e = errno;
        if (e == EINTR)
            continue;
        // A conflict is no error, so *err is emptied; that lets a caller of tryLock() tell a held
        // region from a failure.
        if (type != F_UNLCK && (e == EAGAIN || e == EACCES)) {
            if (err)
                err->clear();
            return Result::Held;
        }
        if (err)
            *err = QString::fromLocal8Bit(std::strerror(e));
        return Result::Failed;
    }
}

} // namespace

bool RangeLock::tryLock(int fd, qint64 offset, qint64 length, QString* err) {
    return setLock(fd, F_WRLCK, offset, length, err) == Result::Locked;
}

bool RangeLock::unlock(int fd, qint64 offset, qint64 length, QString* err) {
    // Locked here just means that the system call succeeded.
    return setLock(fd, F_UNLCK, offset, length, err) == Result::Locked;
}

TryLock retryWithWait(const LockWait& wait, const std::function<TryLock()>& tryOnce) {
    // At least 1 ms, so that the count advances and the loop does not spin.
    const int interval = std::max(1, wait.intervalMs);
    qint64 waitedMs = 0; // since the count last started
    for (;;) {
        if (const TryLock r = tryOnce(); r != TryLock::Held)
            return r;
        // Whole seconds, rounded down: with a 400 ms interval the reports run 0, 0, 0, 1. Only the
        // sleeps are counted, not the time spent in tryOnce.
        const int seconds = static_cast<int>(waitedMs / 1000);
        if (wait.onWaiting)
            wait.onWaiting(seconds);
        // A timeout of 0 or less never asks and waits without limit. With no onTimeout set, the
        // wait ends here.
        if (wait.timeoutSecs > 0 && seconds >= wait.timeoutSecs) {
            if (!wait.onTimeout || !wait.onTimeout())
                return TryLock::Held;
            waitedMs = 0;
        }
        if (wait.sleep)
            wait.sleep(interval);
        else
            QThread::msleep(static_cast<unsigned long>(interval));
        waitedMs += interval;
    }
}

bool lockWithWait(int fd, qint64 offset, qint64 length, const LockWait& wait, QString* err) {
    return retryWithWait(wait, [&] {
               switch (setLock(fd, F_WRLCK, offset, length, err)) {
               case Result::Locked:
                   return TryLock::Locked;
               case Result::Failed:
                   return TryLock::Failed;
               case Result::Held:
                   break;
               }
               return TryLock::Held;
           }) == TryLock::Locked;
}

} // namespace plat
