#pragma once

#include "BusinessDay.h"
#include "DailyReport.h"
#include "LanLock.h"
#include "OperationLog.h"
#include "Settings.h"
#include "StoreServices.h"

#include <platform/Clock.h>
#include <platform/Prompt.h>

#include <QString>

#include <functional>
#include <memory>

namespace core {

// The one owner of a program's business-day files, for the order entry program and the import
// program alike: the business day guard (its stop is never cleared), then, once the day is known,
// the day's operation log, its daily report files and, in LAN mode, the LAN lock held open for the
// run. Everything that posts takes them from here as DayFiles.
class DayFileSet {
public:
    using MessageLine = std::function<void(const QString&)>;

    // settings, clock and prompt must outlive this object. messageLine shows the waiting bar of
    // the daily report lock; it may be empty.
    DayFileSet(const Settings& settings, const plat::Clock& clock, plat::Prompt& prompt,
               MessageLine messageLine = {});
    ~DayFileSet();

    // The business day guard, made on the first call.
    BusinessDay& businessDay();
    // Makes the day's operation log and the daily report files for the business day as the guard
    // has it. Nothing is read: the caller opens the log and prepares the report when its start
    // asks for it.
    void open();
    // In LAN mode: makes the LAN lock and creates or opens its file (a failure is told); the
    // handle is held for the run. Requires open().
    void openLanLock();
    bool isOpen() const { return m_log != nullptr; }

    OperationLog* log() { return m_log.get(); }
    DailyReport* dailyReport() { return m_report.get(); }
    LanLock* lanLock() { return m_lanLock.get(); }
    // The files as a posting takes them; requires open().
    DayFiles files();

private:
    const Settings& m_s;
    const plat::Clock& m_clock;
    plat::Prompt& m_prompt;
    MessageLine m_messageLine;
    std::unique_ptr<BusinessDay> m_day;
    std::unique_ptr<OperationLog> m_log;
    std::unique_ptr<DailyReport> m_report;
    std::unique_ptr<LanLock> m_lanLock;
};

} // namespace core
