#include "StartUp.h"

#include <core/orders/OrderStore.h>
#include <core/orders/SlipFileSteps.h>
#include <core/orders/SlipSerial.h>
#include <platform/Paths.h>

using namespace Qt::StringLiterals;

namespace procura {

QString todayLabel(const QDate& day) {
    static const char16_t* const weekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    return u"%1年%2月%3日(%4)"_s.arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf16(weekdays[day.dayOfWeek() - 1]));
}

QString dateFieldText(const QDate& day) {
    return day.toString(u"yyyy/MM/dd"_s);
}

QString StartUp::refusalText() {
    return core::BusinessDay::missingReportText();
}

StartUp::StartUp(core::StoreServices& ctx, OrderScreenState& state, MessageLine messageLine)
    : m_ctx(ctx), m_state(state), m_messageLine(std::move(messageLine)),
      m_files(ctx.settings, ctx.clock, ctx.prompt, m_messageLine) {}

StartUp::~StartUp() = default;

StartUp::Outcome StartUp::settle() {
    const core::Settings& s = m_ctx.settings;
    m_state.startTime = m_ctx.clock.now();

    // The counter file's serial; a value the counter cannot hold starts again at 1.
    m_state.nextSlipNumber = core::SlipSerial::normalise(s.billNumber);

    const QDate weekSet = orders::parseSettingsDate(s.weekSet);
    if (!weekSet.isValid()) {
        m_ctx.prompt.error(orders::weekSetErrorText(s.inst.installDir));
        m_state.setupComplete = false;
        return Outcome::WeekSetError;
    }

    core::BusinessDay& day = m_files.businessDay();
    m_started = true;
    const bool started = day.start();
    m_state.startTime = day.startTime();
    m_state.businessDayFromSettings = day.businessDaySetting();
    if (day.date().isValid()) {
        m_state.businessDay = day.day();
        // The week is counted to the business day, like the month of the monthly totals.
        m_state.weekNumber = orders::weekNumber(weekSet, day.date());
        m_state.dailyReportPath = s.inst.dailyReport(m_state.businessDay, s.shopCode);
        m_state.stationReportPath = s.inst.stationReport(m_state.businessDay, s.shopCode, s.station);
        m_state.logPath = s.inst.operationLog(m_state.businessDay, s.shopCode);
    }
    if (!started) {
        m_state.startupError = true;
        m_state.startupErrorText = day.stopText();
        m_ctx.prompt.message(m_state.startupErrorText);
        return Outcome::Refused;
    }

    m_state.lanMode = s.lanMode();
    m_state.shopNumber = s.shopCode.toInt();
    if (m_state.lanMode)
        plat::paths::makeDirs(s.inst.stationFolder());

    m_files.open();
    m_state.logSlipNumber = m_files.log()->open();

    // Failures of the daily report and the lock file were reported to the user; the start goes on.
    if (!s.on(s.nipCheck))
        m_files.dailyReport()->prepareAll(m_state.businessDay);
    m_files.openLanLock();

    // A posting that ended between its commit and its files (a crash, a power cut) gets its
    // operation log records and daily report lines now.
    orders::SlipFileSteps(m_ctx, m_files.files()).finishDue(m_messageLine);

    m_state.setupComplete = true;
    return Outcome::Ready;
}

int StartUp::deleteOldRows() {
    const int days = m_ctx.settings.dbDelete;
    if (days < 1)
        return 0;
    return orders::OrderStore(m_ctx.db).deleteOldRows(m_ctx.clock.today(), days);
}

} // namespace procura
