#pragma once

// The calls of a fault station's dry run (see ForcedKill) that open the windows between two
// durable steps of a posting: the writes and syncs of the day's files, and the commits.
#include "SyscallTrace.h"

#include <support/StoreFixture.h>

#include <QList>
#include <QString>

namespace faults {

// The files of an installation as a trace names them.
struct Files {
    QString shopReport, stationReport, log;
    bool postgres = false;
};
Files filesOf(const storetest::StoreFixture& f);

// A call of a dry run to kill at, and whether only the calls on its file count.
struct Candidate {
    qsizetype index = -1;
    bool onPath = true;
    QString anchor; // see KillPoint::anchor
};
using Candidates = QList<Candidate>;

bool isSync(const Syscall& c);
// The station's "ready": what comes before it is the program's start.
qsizetype readyAt(const SyscallTrace& t);
// The writes and the syncs of a file after "ready".
Candidates writesOf(const SyscallTrace& t, const QString& path);
Candidates syncsOf(const SyscallTrace& t, const QString& path);
// The first write to the store after each of `after`: SQLite writes its -wal file, PostgreSQL
// sends to the server. Killed there, the database has nothing of what came after that call.
Candidates storeWritesAfter(const SyscallTrace& t, const Files& files, const Candidates& after);
// The writes of the slip records ("$$") to the operation log: the first file step after a commit.
Candidates slipRecords(const SyscallTrace& t, const Files& files);
// The commits of the slips (slip 0: of every slip; else of the slip-th only) whose records those
// writes hold: SQLite's sync of the -wal file that last came before the records; PostgreSQL's send
// of the last COMMIT before them (the server never gets it) and the read of its answer (the server
// has it then, and carries it out whatever becomes of the program). The reads of an answer may come
// in another number in another run: that candidate names the sends before it as its anchor.
Candidates commits(const SyscallTrace& t, const Files& files, int slip = 0);

} // namespace faults
