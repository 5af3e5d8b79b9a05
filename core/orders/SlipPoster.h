#pragma once

#include "SlipFileSteps.h"
#include "SlipWriter.h"

#include <core/StoreServices.h>

#include <QString>

#include <functional>

namespace orders {

// How the posting of one slip went.
struct PostOutcome {
    enum class Status {
        Posted,    // the slip is in the database; its file steps ran (files says how)
        Failed,    // nothing was kept: an engine error, a refusal inside the transaction, no serial left
        Cancelled, // the user gave up waiting for another program's write lock: nothing was written
    };
    Status status = Status::Failed;
    bool posted() const { return status == Status::Posted; }

    QString message;          // Failed and Cancelled: the reason as the user is told it
    bool engineError = false; // Failed by the engine (the message is engineErrorText())

    PostingResult rows;     // what was written, when posted
    FileStepsDone files;    // how the file steps went, when posted
    QString fileStepsError; // an engine error while running the file steps (they stay due), as told
    bool counterWritten = true;
    QString counterError; // the counter file's text when it could not be advanced
};

// The one posting routine of the suite: every slip, typed into the order entry window or made by
// the reflect from staged lines, goes through post(). In order: the file steps earlier postings of
// this station left due; the serial's source; the store's write lock (waiting with the bar and
// question of the LAN lock); the serial allocated in that transaction; the rows (SlipWriter); the
// registration day of received goods; the caller's own work of the same transaction; the file
// steps recorded; the commit; then the file steps (operation log, daily report, station copy) and
// the slip counter. The LAN lock, the checks of a screen and their texts are the caller's.
class SlipPoster {
public:
    using MessageLine = std::function<void(const QString&)>;
    // Runs inside the slip's write transaction, after its rows: work of the caller's that must be
    // kept with the slip or not at all. A core::StoreError it throws fails the posting; anything
    // else passes through post() to the caller; either way the slip is rolled back.
    using InTransaction = std::function<void(const PostingResult&)>;

    SlipPoster(const core::StoreServices& services, const core::DayFiles& day, MessageLine messageLine = {});

    // An engine error in Japanese by its cause, the engine's text as the detail on the next line.
    static QString engineErrorText(const core::DbError& e);

    // The pause between tries while another program holds the store's write lock; tests replace it.
    void setEngineSleep(std::function<void(int ms)> sleep) { m_engineSleep = std::move(sleep); }
    // Called once the write lock is held and the rows are about to be written.
    void setWriting(std::function<void()> writing) { m_writing = std::move(writing); }

    // Posts the slip; its serial is set to the one allocated. Errors are returned, never thrown.
    PostOutcome post(PostingSlip& slip, const InTransaction& inTransaction = {});

    // What the files take of a posted slip: the slip record and one line record per printed line
    // (every line; in purchase mode only lines with a quantity; in order correction only marked
    // lines), and for a purchase or a return every line for the daily report.
    SlipFiles slipFiles(const PostingSlip& slip, const PostingResult& posted) const;

private:
    core::StoreServices m_s;
    core::DayFiles m_day;
    MessageLine m_messageLine;
    std::function<void(int)> m_engineSleep;
    std::function<void()> m_writing;
};

} // namespace orders
