#pragma once

#include <core/DailyReport.h>
#include <core/Database.h>
#include <core/OperationLog.h>
#include <core/StoreServices.h>

#include <QList>
#include <QString>

#include <functional>

namespace orders {

// What a posted slip leaves for the files once its transaction has committed: its operation log
// records and, for a purchase or a return, its daily report lines.
struct SlipFiles {
    QString businessDay; // yyyymmdd: the day's log and daily report
    QString slipNumber;
    qint64 logOffset = 0; // the log's size when the slip was posted: its records come after that
    core::oplog::Slip slip;
    QList<core::oplog::Line> lines;
    bool report = false; // the daily report takes the slip
    bool isReturn = false;
    QList<core::ReportLine> reportLines;
};

// How the file steps of one slip went.
struct FileStepsDone {
    bool logWritten = false;
    bool reportUpdated = true; // true when the slip has no daily report step
    QString reportError;       // the daily report's text when it failed
};

// The file steps of committed slips that are still due, kept in the store (SlipFileSteps) so that
// a crash between the commit and the files loses nothing: record() writes the row inside the
// posting's transaction; run() does the steps, marking each in the store as it is done; a row
// whose steps are all done is removed. The log step looks for the slip's "$$" record first, so it
// is never written twice. The daily report has no such mark: a crash after its write and before
// the row's removal adds the slip to the report a second time when the steps are finished.
class SlipFileSteps {
public:
    using MessageLine = std::function<void(const QString&)>;

    SlipFileSteps(const core::StoreServices& services, const core::DayFiles& day);

    // "前回中断した伝票 N の記録を完了しました": told in the message line after a recovery.
    static QString recoveredText(const QString& slipNumber);
    static QString recoveredEvent(); // the log event's title

    // Inside the posting's write transaction: the slip's steps are due. Returns the row's number.
    // Throws core::DbError.
    qint64 record(const SlipFiles& files);
    // After the commit: does the steps of that row. Throws core::DbError.
    FileStepsDone run(qint64 id, const SlipFiles& files);

    // At start and before each posting: finishes the rows of this station left by a program that
    // is no longer running (or by this one, after a failed step), tells the user in the message
    // line and logs an event for each. Returns the slip numbers whose steps were all finished.
    // Engine errors are reported through the prompt and leave the rows for the next time.
    QStringList finishDue(const MessageLine& messageLine);

private:
    FileStepsDone runSteps(qint64 id, const SlipFiles& files, bool logDone);

    core::StoreServices m_s;
    core::DayFiles m_day;
};

} // namespace orders
