/*
 * Runs fault_station as child processes against one installation and gathers their results. start
 * launches the posting stations without waiting, finish waits for them, and failures then reads
 * exit codes and stderr, so it belongs after finish. checkByProgram runs a separate process to its
 * end, and checkInput prepares the same kind of check for the test's own process.
 */
#include "Stations.h"

#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

namespace faults {

// A value that is not a number, or is zero or negative, also gives the fallback.
int sizeFromEnv(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

void Stations::start(int stations, int slips, int mostLines, quint32 firstSeed) {
    for (int i = 0; i < stations; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(FAULT_STATION),
                 {m_f.registryPath(), m_f.businessDay().toString(Qt::ISODate), u"post"_s,
                  QString::number(slips), QString::number(mostLines),
                  QString::number(firstSeed + quint32(i))});
        m_processes.push_back(std::move(p));
    }
}

bool Stations::finish(int timeoutMs) {
    // One deadline covers all stations, so the waits do not add up to timeoutMs for each.
    QDeadlineTimer deadline(timeoutMs);
    // waitForFinished returns false for a process that has already ended, so those are skipped.
    for (auto& p : m_processes)
        if (p->state() != QProcess::NotRunning &&
            !p->waitForFinished(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    return true;
}

QString Stations::failures() const {
    QStringList out;
    for (size_t i = 0; i < m_processes.size(); ++i) {
        QProcess& p = *m_processes[i];
        // Reading stderr empties it: a second call still lists the station, but without its text.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            out << u"station %1 exit %2: %3"_s.arg(i + 1)
                       .arg(p.exitCode())
                       .arg(QString::fromUtf8(p.readAllStandardError()));
    }
    return out.join(u"\n"_s);
}

QString Stations::program() {
    return QStringLiteral(FAULT_STATION);
}

QString Stations::checkByProgram(const storetest::StoreFixture& f, const QStringList& options,
                                 int* exitCode) {
    QProcess p;
    p.start(QStringLiteral(FAULT_STATION),
            QStringList{f.registryPath(), f.businessDay().toString(Qt::ISODate), u"check"_s} + options);
    p.waitForFinished(120000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

storetest::CheckInput checkInput(const storetest::StoreFixture& f) {
    storetest::CheckInput in;
    // The check takes the day as yyyyMMdd, while the station's command line takes it in ISO form.
    in.businessDay = f.businessDay().toString(u"yyyyMMdd"_s);
    in.postedList = f.dataDir() + u"/posted.txt"_s;
    in.stockBefore = storetest::loadStock(f.dataDir() + u"/stock-before.txt"_s);
    return in;
}

} // namespace faults
