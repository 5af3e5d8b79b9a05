#pragma once

#include "OperationLog.h"
#include "Settings.h"

#include <platform/PosixFile.h>
#include <platform/Prompt.h>
#include <platform/RangeLock.h>

#include <QByteArray>
#include <QString>

#include <functional>

namespace core {

// The waiting procedure of the LAN lock and the daily report lock, as the user sees it: the
// message line shows "他局で処理中 " and a bar of (seconds % 6) asterisks in five characters, and
// every 180 seconds a box says "ＬＡＮ排他タイムアウト（１８０秒）" and asks whether to wait on.
namespace lockwait {
QString waitingText(int secondsWaited);
QString timeoutText();
// The LockWait for plat::lockWithWait. messageLine may be empty (nothing shown); the window
// repaints inside it.
plat::LockWait make(std::function<void(const QString&)> messageLine, plat::Prompt& prompt);
} // namespace lockwait

// The LAN lock file VMPOS.LCK in the data directory: opened (or created with its text) at start in
// LAN mode and held open for the program's run; bytes 1 … 38 of it are locked around a posting, so
// the postings of the stations follow one another.
class LanLock {
public:
    static constexpr qint64 RegionOffset = 1;
    static constexpr qint64 RegionLength = 38;
    // "ＶＭＰＯＳ ＬＡＮ対応用ロックファイル" in CP932: 37 bytes.
    static QByteArray fileText();

    // What acquire() got.
    enum class State {
        Held,       // the region is locked by this station
        NoLockFile, // the lock file could not be made at start: the posting runs without the lock
        Cancelled,  // the user gave up waiting: nothing is posted
        Failed,     // the lock call failed (errorText()): nothing is posted
    };

    // Releases the region when it goes out of scope, on every path (errors included); a region that
    // was not locked is never released. An unlock is tried once; a failure is logged.
    class Guard {
    public:
        Guard() = default;
        ~Guard() { release(); }
        Guard(Guard&& o) noexcept;
        Guard& operator=(Guard&& o) noexcept;
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

        State state() const { return m_state; }
        bool held() const { return m_state == State::Held; }
        // Whether the posting may go on: the lock is held, or there is no lock file to take it on.
        bool mayPost() const { return m_state == State::Held || m_state == State::NoLockFile; }
        QString errorText() const { return m_error; }
        void release();

    private:
        friend class LanLock;
        State m_state = State::NoLockFile;
        int m_fd = -1;
        OperationLog* m_log = nullptr;
        QString m_error;
    };

    // log receives the error events; it may be null. settings, prompt and log must outlive this.
    LanLock(const Settings& settings, plat::Prompt& prompt, OperationLog* log);

    QString path() const { return m_s.inst.lanLockFile(); }
    // Opens the lock file, or creates it with its text, and keeps it open. On failure: the error
    // box "ロックファイル作成エラー\n" + the system's text and the event "ｴﾗｰ:ﾛｯｸﾌｧｲﾙ作成"; false.
    bool create();
    bool isOpen() const { return m_file.isOpen(); }

    // Locks bytes 1 … 38, waiting once a second while another station holds them.
    Guard acquire(const plat::LockWait& wait);

private:
    const Settings& m_s;
    plat::Prompt& m_prompt;
    OperationLog* m_log;
    plat::PosixFile m_file;
};

} // namespace core
