#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace printingtest {

// A CUPS scheduler of the test's own: configuration, spool, cache and logs under a temporary
// folder, listening on a socket there and nowhere else, with queues that write each job as a PDF
// file after CUPS's own PDF filter (page size and orientation applied as for a real printer).
// CUPS_SERVER points this process and the tools it starts (lp, lpstat, lpadmin) at it: the CUPS
// library keeps the server it first talked to, so there is one such scheduler per test process,
// started before anything looks up a printer.
class CupsServer {
public:
    // The programs the scheduler needs that are not installed, as the reason to skip.
    static QString missing();

    CupsServer() = default;
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Starts the scheduler and waits until it answers; false with the reason in *error.
    bool start(QString* error);

    // Adds a queue of A4 paper (portrait or landscape) and the 40 × 30 mm label stock; each job
    // it prints replaces the file output(name). The last queue added as default is the default.
    bool addQueue(const QString& name, bool isDefault, QString* error);
    QString output(const QString& queue) const;

    // The queues and the default one, as the scheduler reports them to any client.
    QStringList queues() const;
    QString defaultQueue() const;

    // Waits until every job the scheduler was given has ended; true when each of them completed
    // (none stopped, cancelled or aborted), else false with the scheduler's log in *error.
    bool waitForJobs(QString* error) const;
    // Jobs that ended completed so far.
    int completedJobs() const;

    QString log() const;

private:
    QString run(const QString& program, const QStringList& args, bool* ok = nullptr) const;

    QTemporaryDir m_dir{QStringLiteral("/tmp/cups-test.XXXXXX")};
    std::unique_ptr<QProcess> m_cupsd;
};

} // namespace printingtest
