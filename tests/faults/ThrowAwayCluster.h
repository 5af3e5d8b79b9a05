#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace faults {

// A PostgreSQL cluster of the test's own on 127.0.0.1, so that a test can stop and start its
// server without touching the one the rest of the suite uses. Started, stopped and removed by
// scripts/pg-cluster, as the scripts' clusters are (under root the server runs as the postgres
// system user, which it requires); the server keeps its port across a stop and a start. Stopped
// at once by the destructor.
class ThrowAwayCluster {
public:
    ThrowAwayCluster() = default;
    ~ThrowAwayCluster();
    ThrowAwayCluster(const ThrowAwayCluster&) = delete;
    ThrowAwayCluster& operator=(const ThrowAwayCluster&) = delete;

    // Whether the server programs are installed; the test is skipped when not.
    static bool available();
    // initdb, then start; false with the reason in error() when either failed.
    bool create();
    bool start();
    bool stop(); // a fast shutdown: sessions are ended, as when the server machine goes down

    QString hostPort() const { return m_hostPort; }
    QString user() const { return m_user; }
    QString error() const { return m_error; }

private:
    // Runs scripts/pg-cluster with the arguments; its standard output in *out.
    bool run(const QStringList& args, QString* out = nullptr);

    QTemporaryDir m_dir;
    QString m_user;
    QString m_hostPort;
    bool m_running = false;
    QString m_error;
};

} // namespace faults
