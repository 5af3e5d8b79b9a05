#pragma once

// The system calls of a program run under strace (-f -y -o FILE): what a forced kill is placed by.
#include <QList>
#include <QString>

#include <functional>

namespace faults {

// One system call of the traced program's main thread as strace printed it.
struct Syscall {
    QString name; // "fsync", "pwrite64", "sendto", ...
    QString path; // the first argument's file as -y prints it ("/…/x.DAY", "socket:[…]"); empty when none
    QString data; // the second argument when it is a string, as strace escapes it (cut at -s)
    bool killed = false; // the program was killed on entering it (strace printed "= ?" and then SIGKILL)
};

// The main thread's calls of one trace file, in order. With -f every line starts with the thread's
// id; the program's main thread is the first one that appears.
class SyscallTrace {
public:
    static SyscallTrace read(const QString& traceFile);

    const QList<Syscall>& calls() const { return m_calls; }
    // The program ended by SIGKILL.
    bool killed() const { return m_killed; }

    // The index of the first call at or after `from` that matches; -1 when none.
    qsizetype find(const std::function<bool(const Syscall&)>& match, qsizetype from = 0) const;
    // The index of the last call before `before` that matches; -1 when none.
    qsizetype findBack(const std::function<bool(const Syscall&)>& match, qsizetype before) const;
    // The 1-based number of call i among the calls of its name (on its path when onPath), as strace
    // counts them for -e inject=NAME:when=N (per thread; with -P only calls on that path count).
    int ordinal(qsizetype i, bool onPath) const;

private:
    QList<Syscall> m_calls;
    bool m_killed = false;
};

} // namespace faults
