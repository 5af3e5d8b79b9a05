#include "DemoSales.h"

#include <core/orders/PurchaseWeek.h>

#include <QStringList>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace storedb {

namespace {

// The Monday that starts the week of the WeekSet cycle that day lies in.
QDate weekStart(const QDate& weekSet, const QDate& day) {
    const qint64 days = weekSet.daysTo(day);
    const qint64 weeks = days >= 0 ? days / 7 : -((-days + 6) / 7);
    return weekSet.addDays(weeks * 7);
}

} // namespace

DemoSales::DemoSales(const QDate& today, const QDate& weekSet, const QDate& first, int days)
    : m_todayMonth(today.month()) {
    // The week counters hold the current week and the seven before it, the month counters the
    // current month and the eleven before it: older days of the same slot were cleared.
    const QDate weekFrom = weekStart(weekSet, today).addDays(-49);
    const QDate monthFrom = QDate(today.year(), today.month(), 1).addMonths(-11);
    m_days.resize(size_t(days));
    for (int d = 0; d < days; ++d) {
        const QDate day = first.addDays(d);
        Day& x = m_days[size_t(d)];
        x.month = day.month();
        x.weekSlot = day >= weekFrom ? orders::weekNumber(weekSet, day) : 0;
        x.inMonths = day >= monthFrom;
        x.monthEnd = d == days - 1 || day.addDays(1).month() != day.month();
        x.weekday = day.dayOfWeek() >= 6 ? 1.4 : 0.84;
    }
    for (int peak = 1; peak <= 12; ++peak) {
        std::vector<double>& w = m_season[size_t(peak)];
        w.resize(size_t(days));
        for (int d = 0; d < days; ++d) {
            const QDate day = first.addDays(d);
            const double months = double(day.month() - peak) + double(day.day() - 15) / 30.0;
            // About three times the year's mean in the peak month, a tenth of it half a year away
            // (the mean of cos^6 over a cycle is 5/16).
            const double c = std::cos(std::numbers::pi * months / 12.0);
            w[size_t(d)] = 0.1 + 0.9 * 16.0 / 5.0 * std::pow(c, 6.0);
        }
    }
}

DemoSales::Counters DemoSales::run(const std::vector<Move>& moves, Pattern pattern, qint64 openingStock,
                                   int peakMonth, Rng& rng) const {
    qint64 brought = openingStock;
    for (const Move& m : moves)
        brought += m.qty;
    // The day's expected sales: what came in over the history, less what the pattern leaves on
    // the shelf (a slow mover sells not half of it).
    const double share = pattern == Pattern::Steady ? 0.95 : (pattern == Pattern::Seasonal ? 0.9 : 0.4);
    const double rate = double(qMax<qint64>(0, brought)) * share / double(m_days.size());
    const std::vector<double>* season =
        pattern == Pattern::Seasonal ? &m_season[size_t(qBound(1, peakMonth, 12))] : nullptr;

    Counters c;
    qint64 stock = openingStock;
    double owed = 0.0;
    size_t next = 0;
    for (size_t d = 0; d < m_days.size(); ++d) {
        const Day& day = m_days[d];
        qint64 in = 0;
        for (; next < moves.size() && moves[next].day == int(d); ++next)
            in += moves[next].qty;
        stock += in;
        const double noise = 0.5 + double(rng.below(1 << 16)) / double(1 << 16);
        owed += rate * day.weekday * noise * (season ? (*season)[d] : 1.0);
        const qint64 wanted = qint64(owed);
        owed -= double(wanted);
        const qint64 sold = qBound<qint64>(0, wanted, stock);
        stock -= sold;
        c.sold += sold;
        if (day.weekSlot > 0) {
            c.weekBought[size_t(day.weekSlot)] += in;
            c.weekSold[size_t(day.weekSlot)] += sold;
        }
        if (day.inMonths) {
            c.monthBought[size_t(day.month)] += in;
            c.monthSold[size_t(day.month)] += sold;
            if (day.monthEnd)
                c.monthEndStock[size_t(day.month)] = stock;
        }
    }
    c.stock = stock;
    c.monthEndStock[size_t(m_todayMonth)] = stock;
    return c;
}

void DemoSales::clearCounters(core::Database& db) {
    QStringList sets;
    for (int w = 1; w <= 8; ++w)
        sets << u"仕入数%1週 = 0"_s.arg(w) << u"販売数%1週 = 0"_s.arg(w);
    for (int m = 1; m <= 12; ++m)
        sets << u"仕入数%1月 = 0"_s.arg(m) << u"販売数%1月 = 0"_s.arg(m) << u"在庫数%1月 = 在庫"_s.arg(m);
    db.exec(u"UPDATE GoodsSub SET "_s + sets.join(u", "_s));
}

QSqlQuery DemoSales::prepareUpdate(core::Database& db) {
    QStringList sets = {u"在庫 = :Stock"_s, u"在庫金額 = :Value"_s,
                        u"総仕入数 = COALESCE(総仕入数, 0) + :Qty"_s,
                        u"仕入累計金額 = COALESCE(仕入累計金額, 0) + :Amount"_s};
    for (int w = 1; w <= 8; ++w)
        sets << u"仕入数%1週 = :WB%1"_s.arg(w) << u"販売数%1週 = :WS%1"_s.arg(w);
    for (int m = 1; m <= 12; ++m)
        sets << u"仕入数%1月 = :MB%1"_s.arg(m) << u"販売数%1月 = :MS%1"_s.arg(m)
             << u"在庫数%1月 = :MK%1"_s.arg(m);
    return db.prepare(u"UPDATE GoodsSub SET "_s + sets.join(u", "_s) + u" WHERE 商品コード = :Code"_s);
}

void DemoSales::update(QSqlQuery& q, const Goods& goods, const std::vector<Move>& moves, Rng& rng) const {
    const qint64 roll = rng.below(100);
    const Pattern pattern = roll < 55 ? Pattern::Steady : (roll < 75 ? Pattern::Seasonal : Pattern::Slow);
    const int peak = int(rng.between(1, 12));
    // About two weeks of what comes in, on the shelf when the history starts.
    const qint64 weekly = qMax<qint64>(1, goods.boughtQty * 7 / qint64(m_days.size()));
    const Counters c = run(moves, pattern, rng.between(0, 2 * weekly), peak, rng);

    q.bindValue(u":Stock"_s, c.stock);
    q.bindValue(u":Value"_s, c.stock * goods.cost);
    q.bindValue(u":Qty"_s, goods.boughtQty);
    q.bindValue(u":Amount"_s, goods.boughtAmount);
    for (int w = 1; w <= 8; ++w) {
        q.bindValue(u":WB%1"_s.arg(w), c.weekBought[size_t(w)]);
        q.bindValue(u":WS%1"_s.arg(w), c.weekSold[size_t(w)]);
    }
    for (int m = 1; m <= 12; ++m) {
        q.bindValue(u":MB%1"_s.arg(m), c.monthBought[size_t(m)]);
        q.bindValue(u":MS%1"_s.arg(m), c.monthSold[size_t(m)]);
        q.bindValue(u":MK%1"_s.arg(m), c.monthEndStock[size_t(m)]);
    }
    q.bindValue(u":Code"_s, goods.code);
    core::Database::run(q);
}

} // namespace storedb
