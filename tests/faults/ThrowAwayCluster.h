#pragma once

#include <QString>
#include <QTemporaryDir>

namespace faults {

// A PostgreSQL cluster of the test's own on 127.0.0.1, so that a test can stop and start its
// server without touching the one the rest of the suite uses. Under root the server runs as the
// postgres system user, which it requires. Removed (stopped at once) by the destructor.
class ThrowAwayCluster {
public:
    ThrowAwayCluster();
    ~ThrowAwayCluster();
    ThrowAwayCluster(const ThrowAwayCluster&) = delete;
    ThrowAwayCluster& operator=(const ThrowAwayCluster&) = delete;

    // Whether the server programs are installed; the test is skipped when not.
    static bool available();
    // initdb, then start; false with the reason in error() when either failed.
    bool create();
    bool start();
    bool stop(); // a fast shutdown: sessions are ended, as when the server machine goes down

    QString hostPort() const;
    QString user() const { return m_user; }
    QString error() const { return m_error; }

private:
    bool run(const QString& program, const QStringList& args);

    QTemporaryDir m_dir;
    QString m_user;
    int m_port = 0;
    bool m_running = false;
    QString m_error;
};

} // namespace faults
