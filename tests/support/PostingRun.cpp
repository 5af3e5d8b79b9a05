/*
 * Brings up the services a slip posting depends on and posts slips through them, so that a test
 * can do without the screen. start() has to succeed before post(), which dereferences the day, the
 * log and the report made there; outside LAN mode the lock stays null and is handed on as a null
 * pointer. header() and grid() build the two arguments of post(). Message lines of both start()
 * and post() gather in messageLines.
 */
#include "PostingRun.h"

#include <core/orders/LineLimits.h>

using namespace Qt::StringLiterals;

namespace storetest {

bool PostingRun::start() {
    settings = core::Settings::load(core::Program::Procura, m_registry);
    day = std::make_unique<core::BusinessDay>(settings, m_clock);
    if (!day->start())
        return false;
    log = std::make_unique<core::OperationLog>(settings, m_clock, prompt, day->day());
    // Replaced before open(), so that a wait during the opening already uses the empty pause.
    if (!realWaits)
        log->setSleep([](int) {});
    log->open();
    plat::LockWait wait = core::lockwait::make({}, prompt);
    if (!realWaits)
        wait.sleep = [](int) {};
    report = std::make_unique<core::DailyReport>(settings, m_clock, prompt, *log, wait);
    if (!realWaits)
        report->setSleep([](int) {});
    if (settings.lanMode()) {
        lan = std::make_unique<core::LanLock>(settings, prompt, log.get());
        if (!lan->create())
            return false;
    }
    const core::StoreServices services{settings, m_registry, m_db, m_clock, prompt, shell};
    // Comes last because the steps left undone are handed the day, log, report and lock made
    // above.
    orders::SlipFileSteps(services, {*day, *log, *report, lan.get()}).finishDue([this](const QString& t) {
        messageLines << t;
    });
    return true;
}

procura::PostSlipResult PostingRun::post(const procura::PostingHeader& header,
                                         const procura::SlipGrid& grid) {
    const core::StoreServices services{settings, m_registry, m_db, m_clock, prompt, shell};
    // The line is recorded before the callback runs, so a test finds it in messageLines from
    // within onMessageLine.
    procura::SlipPosting p(services, {*day, *log, *report, lan.get()}, [this](const QString& t) {
        messageLines << t;
        if (onMessageLine)
            onMessageLine(t);
    });
    p.setEngineSleep(engineSleep);
    return p.run(header, grid);
}

procura::PostingHeader PostingRun::header(orders::Mode mode) const {
    procura::PostingHeader h;
    h.mode = mode;
    h.orderDate = m_clock.today();
    h.deliveryDate = mode == orders::Mode::Order ? h.orderDate.addDays(1) : h.orderDate;
    h.supplier = supplier;
    if (mode == orders::Mode::Order)
        h.shop = shop;
    h.staff = staff;
    return h;
}

procura::SlipGrid PostingRun::grid(orders::Mode mode, const std::vector<postingtest::Line>& lines,
                                   bool stocking) {
    using G = procura::SlipGrid;
    G g(stocking);
    // Grid rows count from 1 and the vector from 0: lines[0] fills row 1.
    for (int r = 1; r <= int(lines.size()); ++r) {
        const postingtest::Line& l = lines[size_t(r - 1)];
        g.setNumber(r, G::No, r);
        g.setCell(r, g.codeColumn(), l.code);
        g.setCell(r, G::Stock, u"0"_s);
        g.setCell(r, G::Outstanding, u"0"_s);
        g.setNumber(r, G::Quantity, l.q);
        g.setNumber(r, G::Price, l.p);
        g.setNumber(r, G::Amount, orders::lineAmount(mode, l.q, l.p, 0));
    }
    procura::recomputeTotals(g);
    return g;
}

} // namespace storetest
