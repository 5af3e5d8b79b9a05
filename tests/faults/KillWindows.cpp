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

namespace {

Candidates callsOf(const SyscallTrace& t, const QString& path, bool (*kind)(const Syscall&)) {
    Candidates out;
    for (qsizetype i = readyAt(t); i >= 0 && i < t.calls().size(); ++i)
        if (kind(t.calls()[i]) && t.calls()[i].path == path)
            out << Candidate{i, true};
    return out;
}

bool isWrite(const Syscall& c) {
    return c.name == u"pwrite64"_s || c.name == u"write"_s;
}

} // namespace

Candidates writesOf(const SyscallTrace& t, const QString& path) {
    return callsOf(t, path, isWrite);
}

Candidates syncsOf(const SyscallTrace& t, const QString& path) {
    return callsOf(t, path, isSync);
}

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
        if (isWrite(c) && c.path == files.log && c.data.startsWith(u"$$"_s))
            out << Candidate{i, true};
    }
    return out;
}

// The commit of the slip whose records the log write at `records` holds: SQLite's sync of the
// -wal file that last came before it; PostgreSQL's read of the answer to the last COMMIT sent
// before it (the server has the COMMIT then, and carries it out whatever becomes of the program).
Candidates commits(const SyscallTrace& t, const Files& files, int slip) {
    Candidates out;
    const Candidates records = slipRecords(t, files);
    for (qsizetype k = 0; k < records.size(); ++k) {
        if (slip > 0 && k + 1 != slip)
            continue;
        const qsizetype at = records[k].index;
        if (!files.postgres) {
            if (const qsizetype sync =
                    t.findBack([](const Syscall& c) { return isSync(c) && c.path.endsWith(u"-wal"_s); }, at);
                sync >= 0)
                out << Candidate{sync, true};
            continue;
        }
        const qsizetype commit = t.findBack(
            [](const Syscall& c) { return c.name == u"sendto"_s && c.data.contains(u"COMMIT"_s); }, at);
        if (commit < 0)
            continue;
        out << Candidate{commit, false};
        if (const qsizetype answer =
                t.find([](const Syscall& c) { return c.name == u"recvfrom"_s; }, commit + 1);
            answer >= 0 && answer < at)
            out << Candidate{answer, false, u"sendto"_s};
    }
    return out;
}

} // namespace faults
