#include "KillWindows.h"

#include "ForcedKill.h"

using namespace Qt::StringLiterals;

namespace faults {

Files filesOf(const storetest::StoreFixture& f) {
    const core::Settings s = f.settings();
    const QString day = f.businessDay().toString(u"yyyyMMdd"_s);
    return {realPath(s.inst.dailyReport(day, s.shopCode)),
            realPath(s.inst.stationReport(day, s.shopCode, s.station)),
            realPath(s.inst.operationLog(day, s.shopCode)), f.isPostgres()};
}

bool isSync(const Syscall& c) {
    return c.name == u"fsync"_s || c.name == u"fdatasync"_s;
}

qsizetype readyAt(const SyscallTrace& t) {
    return t.find([](const Syscall& c) { return c.name == u"write"_s && c.data.startsWith(u"ready\\n"_s); });
}

// The syncs of a file after the station said it was ready: each ends a write of the file.
Candidates syncsOf(const SyscallTrace& t, const QString& path) {
    Candidates out;
    for (qsizetype i = readyAt(t); i >= 0 && i < t.calls().size(); ++i)
        if (isSync(t.calls()[i]) && t.calls()[i].path == path)
            out << Candidate{i, true};
    return out;
}

// The first write to the store after call `from`: SQLite writes its -wal file, PostgreSQL sends to
// the server. Killed there, the database has nothing of what the program did after `from`.
namespace {

Candidate firstStoreWriteAfter(const SyscallTrace& t, const Files& files, qsizetype from) {
    if (files.postgres)
        return {t.find([](const Syscall& c) { return c.name == u"sendto"_s; }, from + 1), false};
    return {t.find([](const Syscall& c) { return c.name == u"pwrite64"_s && c.path.endsWith(u"-wal"_s); },
                   from + 1),
            true};
}

} // namespace

Candidates storeWritesAfter(const SyscallTrace& t, const Files& files, const Candidates& after) {
    Candidates out;
    for (const Candidate& c : after)
        if (const Candidate w = firstStoreWriteAfter(t, files, c.index); w.index >= 0)
            out << w;
    return out;
}

// The writes of the slip records ("$$") to the operation log: the first file step after a commit.
Candidates slipRecords(const SyscallTrace& t, const Files& files) {
    Candidates out;
    for (qsizetype i = readyAt(t); i >= 0 && i < t.calls().size(); ++i) {
        const Syscall& c = t.calls()[i];
        if ((c.name == u"write"_s || c.name == u"pwrite64"_s) && c.path == files.log &&
            c.data.startsWith(u"$$"_s))
            out << Candidate{i, true};
    }
    return out;
}

// The commit of the slip whose records the log write at `records` holds: SQLite's sync of the
// -wal file that last came before it; PostgreSQL's read of the answer to the last COMMIT sent
// before it (the server has the COMMIT then, and carries it out whatever becomes of the program).
namespace {

Candidate commitBefore(const SyscallTrace& t, const Files& files, qsizetype records) {
    if (files.postgres) {
        const qsizetype commit = t.findBack(
            [](const Syscall& c) { return c.name == u"sendto"_s && c.data.contains(u"COMMIT"_s); }, records);
        return {commit < 0 ? -1
                           : t.find([](const Syscall& c) { return c.name == u"recvfrom"_s; }, commit + 1),
                false};
    }
    return {t.findBack([](const Syscall& c) { return isSync(c) && c.path.endsWith(u"-wal"_s); }, records),
            true};
}

} // namespace

Candidates commits(const SyscallTrace& t, const Files& files) {
    Candidates out;
    for (const Candidate& r : slipRecords(t, files))
        if (const Candidate c = commitBefore(t, files, r.index); c.index >= 0)
            out << c;
    return out;
}

} // namespace faults
