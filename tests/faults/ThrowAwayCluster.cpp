#include "ThrowAwayCluster.h"

#include <QCollator>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace faults {

namespace {

QString serverBin() {
    QStringList versions = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    for (auto it = versions.rbegin(); it != versions.rend(); ++it)
        if (QFileInfo::exists(u"/usr/lib/postgresql/%1/bin/pg_ctl"_s.arg(*it)))
            return u"/usr/lib/postgresql/%1/bin"_s.arg(*it);
    return {};
}

bool asRoot() {
    return ::geteuid() == 0;
}

} // namespace

ThrowAwayCluster::ThrowAwayCluster() : m_user(asRoot() ? u"postgres"_s : qEnvironmentVariable("USER")) {
    m_port = 40000 + int(QRandomGenerator::global()->bounded(20000));
    if (m_user.isEmpty())
        m_user = qEnvironmentVariable("LOGNAME");
}

ThrowAwayCluster::~ThrowAwayCluster() {
    if (m_running)
        run(u"pg_ctl"_s, {u"-D"_s, m_dir.filePath(u"data"_s), u"-m"_s, u"immediate"_s, u"stop"_s});
}

bool ThrowAwayCluster::available() {
    return !serverBin().isEmpty();
}

bool ThrowAwayCluster::run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = serverBin() + u"/"_s + program;
    if (asRoot())
        p.start(u"runuser"_s, QStringList{u"-u"_s, u"postgres"_s, u"--"_s, path} + args);
    else
        p.start(path, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = program + u": "_s + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool ThrowAwayCluster::create() {
    if (!m_dir.isValid())
        return false;
    if (asRoot()) {
        QProcess chown;
        chown.start(u"chown"_s, {u"postgres"_s, m_dir.path()});
        chown.waitForFinished();
    }
    if (!run(u"initdb"_s, {u"-D"_s, m_dir.filePath(u"data"_s), u"-U"_s, m_user, u"-A"_s, u"trust"_s, u"-E"_s,
                           u"UTF8"_s, u"--locale=C.UTF-8"_s}))
        return false;
    return start();
}

bool ThrowAwayCluster::start() {
    const QString options =
        u"-h 127.0.0.1 -p %1 -k %2 -c fsync=off -c synchronous_commit=off"_s.arg(m_port).arg(m_dir.path());
    if (!run(u"pg_ctl"_s, {u"-D"_s, m_dir.filePath(u"data"_s), u"-w"_s, u"-l"_s,
                           m_dir.filePath(u"server.log"_s), u"-o"_s, options, u"start"_s}))
        return false;
    m_running = true;
    return true;
}

bool ThrowAwayCluster::stop() {
    if (!run(u"pg_ctl"_s, {u"-D"_s, m_dir.filePath(u"data"_s), u"-w"_s, u"-m"_s, u"fast"_s, u"stop"_s}))
        return false;
    m_running = false;
    return true;
}

QString ThrowAwayCluster::hostPort() const {
    return u"127.0.0.1:%1"_s.arg(m_port);
}

} // namespace faults
