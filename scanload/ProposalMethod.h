#pragma once

#include "ProposalSettings.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace scanload {

// What the proposal needs to know of one goods; the proposal reading fills it from the store.
struct GoodsMovement {
    // Sales of the last 8 weeks, oldest first; the last is the current week, of which
    // currentWeekDays days (1..7, today included) have passed.
    std::array<qint64, 8> weeks{};
    int currentWeekDays = 7;
    // Sales of each calendar month (January first) when the goods has 12 months of history: the
    // current month's counter is this month so far, the months after it a year ago.
    std::optional<std::array<qint64, 12>> months;
    qint64 stock = 0;       // 在庫
    qint64 outstanding = 0; // ordered and not received yet (and staged, not ordered yet)
    qint64 unit = 1;        // the order unit: 容量 read as a whole number, when above 1
};

// The lead time of a supplier: measured from its receipts against orders, or the default.
struct LeadTime {
    int days = 0;
    bool measured = false;
    int samples = 0; // receipts it was measured over
};

enum class ProposalReason {
    StockOut,  // 在庫切れ見込み: the stock runs out within the lead time
    Season,    // 季節: the coming weeks sell notably more than the last ones
    Replenish, // 補充: back up to the order-up-to level
    Enough,    // 在庫十分: the stock and the open orders cover the level
    SlowMover, // 低回転: few sales, and the stock lasts through the lead time
    NoSales,   // 販売なし: no sales in 8 weeks
};
QString reasonText(ProposalReason r);

struct Proposal {
    double dailyDemand = 0;           // units a day over the coming days, season included
    double weeklySales = 0;           // average weekly sales of the last 8 weeks
    double season = 1;                // the season's factor on the demand
    std::optional<double> coverWeeks; // (stock + outstanding) in weeks of demand; none without demand
    double safety = 0;                // safety stock
    double level = 0;                 // the order-up-to level
    qint64 quantity = 0;              // the proposal, a whole number of order units
    ProposalReason reason = ProposalReason::Enough;
    bool capped = false; // cut to the quantity limit of a line
};

// The proposal method, a periodic-review order-up-to rule:
//   demand per day   = the 8 weeks' sales over their days (the current week by its days so far),
//                      times the season: the coming days' months against the last 8 weeks' months,
//                      by last year's monthly sales, within SeasonCap either way (none for a
//                      year of fewer than SeasonSales sales, whose months differ by chance);
//   safety stock     = z(ServiceLevel) × the spread of the weekly sales per day × √(lead + review);
//   order-up-to      = demand × (lead + review) + safety stock;
//   proposal         = order-up-to − (stock + outstanding), rounded up to the order unit, never
//                      negative, at most the quantity limit of a line.
// Slow movers (8-week sales at most SlowSales) get a proposal only when the stock runs out within
// the lead time. The lead time is the middle of the supplier's last receipts (days from 発注日 to
// 仕入日), or DefaultLeadDays when there are fewer than MinLeadSamples.
class ProposalMethod {
public:
    explicit ProposalMethod(const ProposalSettings& settings);

    const ProposalSettings& settings() const { return m_settings; }

    // The lead time from the days of the supplier's receipts, newest first.
    LeadTime leadTime(const std::vector<int>& receiptDays) const;
    // The proposal of one goods on `today` for a lead time and a review period in days.
    Proposal propose(const GoodsMovement& g, const QDate& today, int leadDays, int reviewDays) const;

    // z of a service level: the standard normal quantile of percent / 100.
    static double zOf(int percent);

private:
    double seasonFactor(const GoodsMovement& g, const QDate& today, int horizonDays) const;

    ProposalSettings m_settings;
    double m_z = 0;
};

} // namespace scanload
