/*
 * Builds the business-day objects in dependency order: the guard on demand, the log from the
 * guard's day, the report on that log, and last the LAN lock, which also takes the log.
 */
#include "DayFileSet.h"

#include <stdexcept>

namespace core {

DayFileSet::DayFileSet(const Settings& settings, const plat::Clock& clock, plat::Prompt& prompt,
                       MessageLine messageLine)
    : m_s(settings), m_clock(clock), m_prompt(prompt), m_messageLine(std::move(messageLine)) {}

// Members die in reverse order of declaration, so the lock and the report go before the log they
// were given.
DayFileSet::~DayFileSet() = default;

BusinessDay& DayFileSet::businessDay() {
    if (!m_day)
        m_day = std::make_unique<BusinessDay>(m_s, m_clock);
    return *m_day;
}

void DayFileSet::open() {
    // A repeated call keeps the first log, whatever day the guard has by then.
    if (m_log)
        return;
    m_log = std::make_unique<OperationLog>(m_s, m_clock, m_prompt, businessDay().day());
    m_report = std::make_unique<DailyReport>(m_s, m_clock, m_prompt, *m_log,
                                             lockwait::make(m_messageLine, m_prompt));
}

void DayFileSet::openLanLock() {
    // The LAN lock serialises the postings of every station, whatever NipCheck says.
    if (!m_s.lanMode() || m_lanLock || !m_log)
        return;
    m_lanLock = std::make_unique<LanLock>(m_s, m_prompt, m_log.get());
    m_lanLock->create();
}

DayFiles DayFileSet::files() {
    if (!m_log)
        throw std::logic_error("the business day's files are not open");
    // The lock is null outside LAN mode or before openLanLock().
    return DayFiles{businessDay(), *m_log, *m_report, m_lanLock.get()};
}

} // namespace core
