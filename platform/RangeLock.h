#pragma once

#include <QString>

#include <functional>

namespace plat {

// Byte-range locks on an open file: Linux open-file-description locks (F_OFD_SETLK). Unlike
// classic POSIX locks they belong to the open file, so closing another descriptor of the same
// file does not drop them, and two opens in one process exclude each other like two stations.
class RangeLock {
public:
    // Exclusive lock of [offset, offset+length) without waiting. False when another open file
    // holds an overlapping lock (or on error, with *err set).
    static bool tryLock(int fd, qint64 offset, qint64 length, QString* err = nullptr);
    // Releases the region. False on error.
    static bool unlock(int fd, qint64 offset, qint64 length, QString* err = nullptr);
};

// The wait-and-retry procedure used for the LAN lock and the daily report lock: try once per
// interval; while another holder has it, report the seconds waited; after `timeoutSecs` of
// waiting ask whether to go on (the count then starts again).
struct LockWait {
    // Called after each failed try with the seconds waited so far.
    std::function<void(int secondsWaited)> onWaiting;
    // Called every timeoutSecs of waiting; return true to wait on, false to give up.
    std::function<bool()> onTimeout;
    int intervalMs = 1000;
    int timeoutSecs = 180;
    // Sleeps between tries; tests replace it to run without real waiting.
    std::function<void(int ms)> sleep;
};

// What one try of a waited-for lock got.
enum class TryLock { Locked, Held, Failed };
// Runs tryOnce once per interval while it answers Held, waiting as LockWait says. Locked or Failed
// as the last try answered; Held when the user gave up.
TryLock retryWithWait(const LockWait& wait, const std::function<TryLock()>& tryOnce);

// Locks the region, waiting as LockWait says. True when locked; false when the user gave up or
// the lock failed for another reason than a holder (then *err says why).
bool lockWithWait(int fd, qint64 offset, qint64 length, const LockWait& wait, QString* err = nullptr);

} // namespace plat
