/*
 * Runs a fault station under strace to list its system calls, to kill it at a chosen one, or to
 * slow its writes to one file. A test takes dryRun()'s trace, turns one call into a KillPoint with
 * pointAt(), passes that to killAt() and asks hit() whether the kill came at that call. This works
 * only if both runs count calls alike, so dryRun() and killAt() trace the same set of calls
 * through runUnder().
 */
#include "ForcedKill.h"

#include "Stations.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace faults {

namespace {

QString straceProgram() {
    return QStandardPaths::findExecutable(u"strace"_s);
}

TracedRun runUnder(const QStringList& straceArgs, const QStringList& stationArgs, const QString& traceFile,
                   int timeoutMs) {
    // A trace left from an earlier run must not be read as this one's if strace fails to start.
    QFile::remove(traceFile);
    QProcess p;
    // -f follows child processes and threads, -y prints the file behind each descriptor, and "--"
    // keeps strace from taking the station's arguments as its own.
    p.start(straceProgram(), QStringList{u"-f"_s, u"-y"_s, u"-s"_s, u"48"_s, u"-o"_s, traceFile} +
                                 straceArgs + QStringList{u"--"_s, Stations::program()} + stationArgs);
    TracedRun r;
    r.ended = p.waitForFinished(timeoutMs);
    if (!r.ended) {
        p.kill();
        p.waitForFinished(10000);
    }
    // strace ends itself by the signal that killed its program, so a forced kill shows here as -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.trace = SyscallTrace::read(traceFile);
    return r;
}

} // namespace

QString KillPoint::text() const {
    return u"%1 #%2%3"_s.arg(syscall).arg(ordinal).arg(
        path.isEmpty() ? QString() : u" on "_s + QFileInfo(path).fileName());
}

QString realPath(const QString& path) {
    const QFileInfo info(path);
    // Only the folder is resolved, because the file may not exist yet and canonicalFilePath() is
    // empty for a missing one.
    const QString dir = QFileInfo(info.path()).canonicalFilePath();
    return dir.isEmpty() ? path : dir + u'/' + info.fileName();
}

QString ForcedKill::unavailable() {
    if (straceProgram().isEmpty())
        return u"strace is not installed (scripts/setup-deps installs it)"_s;
    // An installed strace can still be refused tracing by the system, so it is tried on `true`
    // first.
    QProcess p;
    p.start(straceProgram(), {u"-f"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace=write"_s, u"true"_s});
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return u"strace cannot trace here: "_s + QString::fromUtf8(p.readAllStandardError()).trimmed();
    return {};
}

TracedRun ForcedKill::dryRun(const QStringList& stationArgs, const QString& traceFile, int timeoutMs) {
    return runUnder({u"-e"_s, u"trace="_s + tracedCalls()}, stationArgs, traceFile, timeoutMs);
}

TracedRun ForcedKill::killAt(const KillPoint& point, const QStringList& stationArgs, const QString& traceFile,
                             int timeoutMs) {
    // For the third fsync this reads "inject=fsync:signal=KILL:when=3".
    QStringList args{u"-e"_s, u"trace="_s + tracedCalls(), u"-e"_s,
                     u"inject=%1:signal=KILL:when=%2"_s.arg(point.syscall).arg(point.ordinal)};
    // With -P, `when` counts only the calls on that file, matching the ordinal pointAt() takes
    // when onPath is set.
    if (!point.path.isEmpty())
        args << u"-P"_s << point.path;
    return runUnder(args, stationArgs, traceFile, timeoutMs);
}

void ForcedKill::startSlowed(QProcess& p, const QStringList& stationArgs, const QString& path, int delayMs) {
    // Returns without waiting; the caller keeps p and has to see it through to its end.
    p.start(straceProgram(), QStringList{u"-f"_s, u"-o"_s, u"/dev/null"_s, u"-P"_s, path, u"-e"_s,
                                         u"inject=write,pwrite64:delay_exit=%1ms"_s.arg(delayMs), u"--"_s,
                                         Stations::program()} +
                                 stationArgs);
}

namespace {

int callsBefore(const SyscallTrace& t, qsizetype i, const QString& name) {
    int n = 0;
    for (qsizetype k = 0; k < i; ++k)
        n += t.calls()[k].name == name ? 1 : 0;
    return n;
}

} // namespace

KillPoint ForcedKill::pointAt(const SyscallTrace& dry, qsizetype i, bool onPath, const QString& dryRoot,
                              const QString& killRoot, const QString& anchor) {
    KillPoint p;
    // A search that found nothing passes -1; the point then keeps ordinal 0 and valid() is false.
    if (i < 0 || i >= dry.calls().size())
        return p;
    const Syscall& c = dry.calls()[i];
    p.syscall = c.name;
    p.ordinal = dry.ordinal(i, onPath);
    if (onPath) {
        const QString from = QDir(dryRoot).canonicalPath(), to = QDir(killRoot).canonicalPath();
        // The added slash keeps a root /tmp/a from matching /tmp/ab/x. A file outside the dry
        // run's root keeps its path.
        p.path = c.path.startsWith(from + u'/') ? to + c.path.mid(from.size()) : c.path;
    }
    if (!anchor.isEmpty()) {
        p.anchor = anchor;
        p.anchors = callsBefore(dry, i, anchor);
    }
    return p;
}

bool ForcedKill::hit(const TracedRun& killed, const KillPoint& point) {
    const SyscallTrace& t = killed.trace;
    if (!t.killed() || t.calls().isEmpty())
        return false;
    // The kill has to be the last call traced, with the ordinal counted the same way as in the dry
    // run, by file or by name alone.
    const qsizetype last = t.calls().size() - 1;
    const Syscall& c = t.calls()[last];
    return c.killed && c.name == point.syscall && (point.path.isEmpty() || c.path == point.path) &&
           t.ordinal(last, !point.path.isEmpty()) == point.ordinal &&
           (point.anchor.isEmpty() || callsBefore(t, last, point.anchor) == point.anchors);
}

} // namespace faults
