#pragma once

#include "Rng.h"

#include <core/Database.h>

#include <QDate>
#include <QSqlQuery>
#include <QString>

#include <array>
#include <vector>

namespace storedb {

// The shelf side of a demo goods' history. Each goods sells after a pattern of its own (a steady
// seller, a seasonal goods with a peak month, a slow mover); a day's sales are never more than the
// pieces on the shelf, which the history's purchases fill and its returns take from. From the
// purchases, returns and sales come the stock row: 在庫 and 在庫金額 at the end of the history,
// the purchases and sales of the eight weeks of the WeekSet cycle and of the last twelve months,
// and the stock at the end of each of those months (the current month: the stock now).
class DemoSales {
public:
    // Pieces in (a purchase) or out (a return) on a day of the history, counted from its first day.
    struct Move {
        int day = 0;
        qint64 qty = 0;
    };
    enum class Pattern { Steady, Seasonal, Slow };

    // What the history did to a stock row.
    struct Counters {
        qint64 stock = 0;
        qint64 sold = 0;
        std::array<qint64, 9> weekBought{}, weekSold{};                     // 1..8
        std::array<qint64, 13> monthBought{}, monthSold{}, monthEndStock{}; // 1..12
    };

    // The history runs over `days` days from `first`; today is the day after it.
    DemoSales(const QDate& today, const QDate& weekSet, const QDate& first, int days);

    // The counters of a goods with its opening stock and moves (in day order) selling after the
    // pattern; peakMonth (1..12) is a seasonal goods' best month.
    Counters run(const std::vector<Move>& moves, Pattern pattern, qint64 openingStock, int peakMonth,
                 Rng& rng) const;

    // Every stock row as that of a goods the history never touched: no purchase or sale in the
    // counters, the stock of every month the stock now.
    static void clearCounters(core::Database& db);

    struct Goods {
        QString code;
        qint64 cost = 0;         // the stock's unit cost
        qint64 boughtQty = 0;    // purchases less returns, pieces
        qint64 boughtAmount = 0; // and yen
    };
    // Draws the goods' pattern and opening stock and writes its stock row (the statement of
    // prepareUpdate). Throws DbError.
    void update(QSqlQuery& q, const Goods& goods, const std::vector<Move>& moves, Rng& rng) const;
    static QSqlQuery prepareUpdate(core::Database& db);

private:
    struct Day {
        int month = 0;         // 1..12
        int weekSlot = 0;      // 1..8 inside the week window, else 0
        bool inMonths = false; // inside the twelve months the month counters hold
        bool monthEnd = false; // the last day of its month, or of the history
        double weekday = 1.0;  // more is sold at the weekend
    };
    std::vector<Day> m_days;
    std::array<std::vector<double>, 13> m_season; // by peak month: the demand's weight per day
    int m_todayMonth = 1;
};

} // namespace storedb
