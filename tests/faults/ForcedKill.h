#pragma once

// A fault station killed (SIGKILL) at one chosen system call, by Debian's strace: a dry run of the
// same deterministic command lists the calls with their files (strace -f -y), a test picks the one
// that opens the window it wants, and the run again with "-e inject=NAME:signal=KILL:when=N" (and
// -P FILE when only the calls on that file count) dies on entering that call. The killed run's own
// trace shows whether the kill came where it was meant to.
#include "SyscallTrace.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace faults {

// The call to kill at, as strace counts calls for an injection: per thread and per system call
// name, and with a path only the calls on that file.
struct KillPoint {
    QString syscall;
    QString path; // empty: every call of the name counts
    int ordinal = 0;
    // Without a path, calls of one name may come in another number from run to run (a server's
    // answer read in two parts): the killed run must have made as many calls of `anchor` (sends
    // to the server, say) before it as the dry run had.
    QString anchor;
    int anchors = 0;
    bool valid() const { return ordinal > 0; }
    QString text() const;
};

struct TracedRun {
    int exitCode = -1;   // -1 when the run did not end normally
    bool ended = false;  // it ended within the time allowed
    QByteArray out, err; // the station's output (and strace's messages)
    SyscallTrace trace;
};

class ForcedKill {
public:
    // The calls the traces list: what the windows are told by.
    static QString tracedCalls() { return QStringLiteral("pwrite64,write,fsync,fdatasync,sendto,recvfrom"); }
    // Why strace cannot be used here (not installed, or tracing refused); empty when it can.
    static QString unavailable();

    // fault_station with these arguments under strace, its trace in traceFile.
    static TracedRun dryRun(const QStringList& stationArgs, const QString& traceFile, int timeoutMs = 120000);
    static TracedRun killAt(const KillPoint& point, const QStringList& stationArgs, const QString& traceFile,
                            int timeoutMs = 120000);

    // Starts fault_station with these arguments under strace, each of its writes to `path` held
    // back `delayMs` after it is done: the program pauses there as on a slow disk, and another
    // program gets its turn at the store meanwhile.
    static void startSlowed(QProcess& p, const QStringList& stationArgs, const QString& path, int delayMs);

    // The point of call i of a dry run; onPath counts the calls on its file only. The file is named
    // for the killed run's installation: the dry run's root folder replaced by killRoot.
    static KillPoint pointAt(const SyscallTrace& dry, qsizetype i, bool onPath, const QString& dryRoot,
                             const QString& killRoot, const QString& anchor = {});
    // The killed run died on entering the point's call.
    static bool hit(const TracedRun& killed, const KillPoint& point);
};

// A folder as the kernel names it (the paths strace prints), for comparing with a trace.
QString realPath(const QString& path);

} // namespace faults
