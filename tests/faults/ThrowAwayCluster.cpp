/*
 * Drives a private PostgreSQL server through the cluster script, one script run per step. create
 * fetches the user name and then starts the server; start and stop may alternate after that on the
 * same directory. m_running records whether the destructor still has a server to stop.
 */
#include "ThrowAwayCluster.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace faults {

namespace {

const QString Script = QStringLiteral(PG_CLUSTER_SCRIPT);

} // namespace

ThrowAwayCluster::~ThrowAwayCluster() {
    // The server has to go first: m_dir deletes its directory after this body.
    if (m_running)
        run({u"stop"_s, m_dir.path(), u"immediate"_s});
}

bool ThrowAwayCluster::available() {
    QProcess p;
    p.start(Script, {u"available"_s});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ThrowAwayCluster::run(const QStringList& args, QString* out) {
    QProcess p;
    p.start(Script, args);
    const bool done = p.waitForFinished(60000);
    if (!done || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Without a finished process there may be no stderr, so QProcess's own error is used.
        m_error = u"pg-cluster %1: "_s.arg(args.join(u' ')) +
                  (done ? QString::fromLocal8Bit(p.readAllStandardError()) : p.errorString());
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

bool ThrowAwayCluster::create() {
    if (!m_dir.isValid()) {
        m_error = m_dir.errorString();
        return false;
    }
    return run({u"user"_s}, &m_user) && start();
}

bool ThrowAwayCluster::start() {
    if (!run({u"start"_s, m_dir.path(), u"-c"_s, u"fsync=off"_s, u"-c"_s, u"synchronous_commit=off"_s},
             &m_hostPort))
        return false;
    m_running = true;
    return true;
}

bool ThrowAwayCluster::stop() {
    if (!run({u"stop"_s, m_dir.path(), u"fast"_s}))
        return false;
    // Reached only on success; after a failed stop the destructor tries again.
    m_running = false;
    return true;
}

} // namespace faults
