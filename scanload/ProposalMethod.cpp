/*
 * Computes an order quantity for one goods, with the reason and the figures behind it, from its
 * sales, stock and open orders. leadTime() condenses a supplier's receipts into days, which the
 * caller hands to propose() along with the review period. propose() derives a daily rate, scales
 * it by seasonFactor(), adds a safety stock and orders the gap up to that level in whole units.
 * Nothing is kept between calls except the settings and the z value, computed once in the
 * constructor.
 */
#include "ProposalMethod.h"

#include <core/orders/LineLimits.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

constexpr int HistoryWeeks = 8;

// A month's sales as a rate: the current month by its days so far.
double monthValue(const std::array<qint64, 12>& months, int month, const QDate& today) {
    const double v = double(months[size_t(month - 1)]);
    // A partial month is scaled up to its full length so that it compares with whole ones: 30 sold
    // by the 10th of a 30-day month count as 90.
    if (month == today.month())
        return v * today.daysInMonth() / today.day();
    return v;
}

} // namespace

QString reasonText(ProposalReason r) {
    switch (r) {
    case ProposalReason::StockOut:
        return u"在庫切れ見込み"_s;
    case ProposalReason::Season:
        return u"季節"_s;
    case ProposalReason::Replenish:
        return u"補充"_s;
    case ProposalReason::Enough:
        return u"在庫十分"_s;
    case ProposalReason::SlowMover:
        return u"低回転"_s;
    case ProposalReason::NoSales:
        return u"販売なし"_s;
    }
    return {};
}

ProposalMethod::ProposalMethod(const ProposalSettings& settings)
    : m_settings(settings), m_z(zOf(settings.serviceLevel)) {}

double ProposalMethod::zOf(int percent) {
    // Φ(z) = erfc(−z / √2) / 2 rises with z: bisection to well below a thousandth.
    const double p = percent / 100.0;
    // The bounds also keep the result finite: 0 and 100 percent, whose true quantiles are
    // infinite, end at about -6 and 6.
    double lo = -6, hi = 6;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

LeadTime ProposalMethod::leadTime(const std::vector<int>& receiptDays) const {
    std::vector<int> days;
    for (int d : receiptDays) {
        // Only accepted receipts count towards the limit, so a skipped one is replaced by the next
        // older one.
        if (int(days.size()) == m_settings.leadSamples)
            break;
        if (d >= 0) // a receipt dated before its order is a typing error, not a lead time
            days.push_back(d);
    }
    if (int(days.size()) < m_settings.minLeadSamples)
        return {m_settings.defaultLeadDays, false, int(days.size())};
    // The median: a few late or early deliveries do not move it.
    std::sort(days.begin(), days.end());
    const size_t n = days.size();
    // With an even count the mean of the two middle values is rounded up: 3 and 6 days give 5.
    const int middle = n % 2 ? days[n / 2] : int(std::ceil((days[n / 2 - 1] + days[n / 2]) / 2.0));
    return {std::max(middle, 0), true, int(n)};
}

double ProposalMethod::seasonFactor(const GoodsMovement& g, const QDate& today, int horizonDays) const {
    if (!g.months)
        return 1;
    const std::array<qint64, 12>& m = *g.months;
    double mean = 0;
    for (int month = 1; month <= 12; ++month)
        mean += monthValue(m, month, today);
    mean /= 12;
    // Too few sales in the year, and the months differ by chance more than by season.
    if (mean <= 0 || mean * 12 < m_settings.seasonSales)
        return 1;
    // The months of the last 8 weeks and of the coming days, day by day.
    double recent = 0, ahead = 0;
    const int pastDays = 7 * (HistoryWeeks - 1) + g.currentWeekDays;
    // Today belongs to the past days and the coming days start tomorrow, so no day is counted
    // twice.
    for (int d = 0; d < pastDays; ++d)
        recent += monthValue(m, today.addDays(-d).month(), today);
    for (int d = 1; d <= horizonDays; ++d)
        ahead += monthValue(m, today.addDays(d).month(), today);
    recent /= pastDays;
    ahead /= horizonDays;
    if (recent <= 0)
        return 1;
    const double cap = m_settings.seasonCap / 100.0;
    // The cap is a percentage: 150 keeps the factor between 0.67 and 1.5. It must be at least 100,
    // as clamp() needs its lower bound not above the upper one.
    return std::clamp(ahead / recent, 1 / cap, cap);
}

Proposal ProposalMethod::propose(const GoodsMovement& g, const QDate& today, int leadDays,
                                 int reviewDays) const {
    Proposal p;
    const int weekDays = std::clamp(g.currentWeekDays, 1, 7);
    const qint64 sold = std::accumulate(g.weeks.begin(), g.weeks.end(), qint64(0));
    const double days = 7.0 * (HistoryWeeks - 1) + weekDays;
    // A negative sales total counts as no demand.
    const double rate = std::max(0.0, double(sold)) / days;
    p.weeklySales = rate * 7;

    // The spread of the full weeks' sales (the current week is partial).
    double mean = 0;
    for (int w = 0; w < HistoryWeeks - 1; ++w)
        mean += double(g.weeks[size_t(w)]);
    mean /= HistoryWeeks - 1;
    double var = 0;
    for (int w = 0; w < HistoryWeeks - 1; ++w)
        var += std::pow(double(g.weeks[size_t(w)]) - mean, 2);
    // Dividing by 6 for the seven full weeks gives the sample variance.
    const double weeklySd = std::sqrt(var / (HistoryWeeks - 2));

    const int horizon = std::max(1, leadDays + reviewDays);
    p.season = seasonFactor(g, today, horizon);
    p.dailyDemand = rate * p.season;
    // Spread grows with the square root of time, so the weekly figure is divided by √7 for a day
    // and multiplied by √horizon. With z 1.65, a weekly spread of 7, a season of 1 and 7 days this
    // gives 11.55.
    p.safety = std::max(0.0, m_z) * weeklySd / std::sqrt(7.0) * p.season * std::sqrt(double(horizon));
    p.level = p.dailyDemand * horizon + p.safety;

    const qint64 position = g.stock + g.outstanding;
    if (p.dailyDemand > 0)
        p.coverWeeks = double(position) / (p.dailyDemand * 7);
    // True when less than one whole piece would remain at the end of the lead time: 10 in stock or
    // on order, 2 a day and 5 days leave 0.
    const bool runsOut = double(position) - p.dailyDemand * leadDays < 1;
    const qint64 unit = std::max<qint64>(1, g.unit);

    double need = p.level - double(position);
    if (sold <= 0) {
        p.reason = ProposalReason::NoSales;
        need = 0;
    } else if (sold <= m_settings.slowSales) {
        if (!runsOut) {
            p.reason = ProposalReason::SlowMover;
            need = 0;
        } else {
            // At least one piece is ordered here, even when the position already covers the level.
            need = std::max(need, 1.0);
        }
    }
    if (need > 1e-9) {
        // The small deduction keeps rounding noise from adding a unit: a need of 12.0000000001
        // with unit 12 stays at one unit, not two.
        const qint64 units = qint64(std::ceil(need / double(unit) - 1e-9));
        p.quantity = units * unit;
        // Rounded down so that a capped quantity is still a multiple of the unit; a maximum of
        // 1000 with unit 12 would give 996.
        const qint64 limit = orders::limits::MaxQuantity / unit * unit;
        if (p.quantity > limit) {
            p.quantity = limit;
            p.capped = true;
        }
    }
    // Running out takes precedence over the season when both apply. Without a quantity, a reason
    // set above for missing or slow sales is kept.
    if (p.quantity > 0)
        p.reason = runsOut           ? ProposalReason::StockOut
                   : p.season >= 1.2 ? ProposalReason::Season
                                     : ProposalReason::Replenish;
    else if (p.reason != ProposalReason::NoSales && p.reason != ProposalReason::SlowMover)
        p.reason = ProposalReason::Enough;
    return p;
}

} // namespace scanload
