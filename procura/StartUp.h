#pragma once

#include "OrderScreenState.h"

#include <core/orders/PurchaseWeek.h>

#include <core/StoreServices.h>

#include <core/DayFileSet.h>

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace procura {

// The date label of the header: "2008年05月01日(木)".
QString todayLabel(const QDate& day);
// The dates of the header fields: "2008/05/01".
QString dateFieldText(const QDate& day);

// The start-up of the order entry program that needs no window: the serial, the WeekSet date
// and the week number, the business day with its refusal, the paths, the LAN folder, the
// operation log, the daily report and the LAN lock, and the deletion of old rows. Messages go out
// through the context's prompt. It owns, for the program's run, the business day guard (whose
// stop is never cleared), the operation log and the LAN lock.
class StartUp {
public:
    enum class Outcome {
        Ready,        // every step ran
        WeekSetError, // WeekSet empty or not a date: the error box was shown, the rest skipped
        Refused,      // the business day or the missing daily report refused: the window closes
    };

    static QString refusalText(); // the missing daily report text

    using MessageLine = std::function<void(const QString&)>;

    // messageLine shows the waiting bar of the daily report lock; it may be empty.
    StartUp(core::StoreServices& ctx, OrderScreenState& state, MessageLine messageLine = {});
    ~StartUp();

    // Settings, WeekSet and week number, business day, paths, refusal, LAN mode and folder, log
    // and log serial, daily report and LAN lock, in this order. Fills the state.
    Outcome settle();
    // DbDelete: deletes the transaction rows older than today minus DbDelete days (1 or more).
    // Returns the number of rows deleted. Throws DbError.
    int deleteOldRows();

    // The business day guard; null before settle() reached it.
    core::BusinessDay* businessDay() { return m_started ? &m_files.businessDay() : nullptr; }
    // The day's operation log; null when settle() stopped before it.
    core::OperationLog* operationLog() { return m_files.log(); }
    // The daily report files of the business day; null when settle() stopped before them.
    core::DailyReport* dailyReport() { return m_files.dailyReport(); }
    // The LAN lock, held open for the run in LAN mode; null otherwise.
    core::LanLock* lanLock() { return m_files.lanLock(); }
    // The business day's files as a posting takes them; requires a complete settle().
    core::DayFiles dayFiles() { return m_files.files(); }

private:
    core::StoreServices& m_ctx;
    OrderScreenState& m_state;
    MessageLine m_messageLine;
    core::DayFileSet m_files;
    bool m_started = false;
};

} // namespace procura
