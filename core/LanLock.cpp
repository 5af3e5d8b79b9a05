/*
 * Serialises postings between stations with a byte-range lock on one file that stays open.
 * create() opens that file, acquire() waits for the region through plat::lockWithWait and answers
 * with a Guard, and the Guard unlocks when released or destroyed. The Guard only borrows the
 * file's descriptor, so the LanLock has to outlive it. Without an open file acquire() returns at
 * once, in a state that lets the posting go on.
 */
#include "LanLock.h"

#include <platform/Cp932.h>
#include <platform/Paths.h>

using namespace Qt::StringLiterals;

namespace core {

namespace lockwait {

QString waitingText(int secondsWaited) {
    // Adding 6 keeps the count in 0 … 5 even for a negative input; 8 seconds give two stars and
    // three spaces, so the text keeps its width.
    const int stars = ((secondsWaited % 6) + 6) % 6;
    return u"他局で処理中 "_s + QString(stars, u'*').leftJustified(5, u' ');
}

QString timeoutText() {
    return u"ＬＡＮ排他タイムアウト（１８０秒）"_s;
}

plat::LockWait make(std::function<void(const QString&)> messageLine, plat::Prompt& prompt) {
    // prompt is captured by reference below, so it must outlive the returned LockWait.
    plat::LockWait w;
    w.onWaiting = [messageLine](int seconds) {
        if (messageLine)
            messageLine(waitingText(seconds));
    };
    // Yes waits on (the count starts again), No gives up and nothing is posted.
    w.onTimeout = [&prompt] { return prompt.warningYesNo(timeoutText() + u"\n待ち続けますか？"_s); };
    w.intervalMs = 1000;
    w.timeoutSecs = 180;
    return w;
}

} // namespace lockwait

QByteArray LanLock::fileText() {
    return plat::cp932::encode(u"ＶＭＰＯＳ ＬＡＮ対応用ロックファイル"_s);
}

LanLock::Guard::Guard(Guard&& o) noexcept
    : m_state(o.m_state), m_fd(o.m_fd), m_log(o.m_log), m_error(std::move(o.m_error)) {
    // The source must stop being Held, or its destructor would unlock the region this guard now
    // owns.
    o.m_state = State::NoLockFile;
    o.m_fd = -1;
}

LanLock::Guard& LanLock::Guard::operator=(Guard&& o) noexcept {
    if (this != &o) {
        release();
        m_state = o.m_state;
        m_fd = o.m_fd;
        m_log = o.m_log;
        m_error = std::move(o.m_error);
        o.m_state = State::NoLockFile;
        o.m_fd = -1;
    }
    return *this;
}

void LanLock::Guard::release() {
    if (m_state != State::Held)
        return;
    // Cleared before the unlock, so a second call or the destructor does nothing, even after a
    // failure.
    m_state = State::NoLockFile;
    QString err;
    if (!plat::RangeLock::unlock(m_fd, RegionOffset, RegionLength, &err)) {
        // Never retried in a loop: the lock goes at the latest when the program closes the file.
        if (m_log)
            m_log->writeEvent(u"ｴﾗｰ:ﾛｯｸ解除"_s, {}, {}, err);
    }
    m_fd = -1;
}

LanLock::LanLock(const Settings& settings, plat::Prompt& prompt, OperationLog* log)
    : m_s(settings), m_prompt(prompt), m_log(log) {}

bool LanLock::create() {
    if (m_file.isOpen())
        return true;
    const QString p = path();
    QString err;
    if (plat::paths::exists(p)) {
        if (m_file.open(p, plat::PosixFile::ReadWrite))
            return true;
        err = m_file.errorText();
    } else if (m_file.open(p, plat::PosixFile::ReadWriteCreate)) {
        const QByteArray text = fileText();
        if (m_file.writeAt(0, text) && m_file.size() >= text.size())
            return true;
        err = m_file.errorText();
        // Closed so that isOpen() stays false and acquire() answers NoLockFile.
        m_file.close();
    } else {
        err = m_file.errorText();
    }
    m_prompt.error(u"ロックファイル作成エラー\n"_s + err);
    if (m_log)
        m_log->writeEvent(u"ｴﾗｰ:ﾛｯｸﾌｧｲﾙ作成"_s, {}, {}, p);
    return false;
}

LanLock::Guard LanLock::acquire(const plat::LockWait& wait) {
    Guard g;
    g.m_log = m_log;
    if (!m_file.isOpen()) {
        g.m_state = State::NoLockFile;
        return g;
    }
    QString err;
    if (plat::lockWithWait(m_file.fd(), RegionOffset, RegionLength, wait, &err)) {
        g.m_state = State::Held;
        g.m_fd = m_file.fd();
    } else if (err.isEmpty()) {
        // No lock and no error text: the user gave up waiting.
        g.m_state = State::Cancelled;
    } else {
        g.m_state = State::Failed;
        g.m_error = u"ロックエラー\n"_s + err;
    }
    return g;
}

} // namespace core
