#pragma once

#include "StoreFixture.h"

#include <QElapsedTimer>
#include <QThread>

namespace storetest {

// A PostgreSQL server finishes a killed client's statement (a COMMIT in flight included) before it
// notices the client is gone: a test starts the next program after that. Nothing to wait for on SQLite.
inline void waitForKilledSessions(StoreFixture& f, int timeoutMs = 10000) {
    if (!f.isPostgres())
        return;
    QElapsedTimer gone;
    gone.start();
    while (f.db().scalar(QStringLiteral(
                             "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                             "AND pid <> pg_backend_pid()"))
                   .toLongLong() > 0 &&
           gone.elapsed() < timeoutMs)
        QThread::msleep(5);
}

} // namespace storetest
