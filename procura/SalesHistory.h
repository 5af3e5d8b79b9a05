#pragma once

#include <core/Database.h>

#include <QString>

#include <array>
#include <optional>

namespace procura {

// The figures of the sales history panel for one goods, as the labels show them.
struct HistoryFigures {
    // Week columns 1..4 (index 0..3): column 4 is the current week of the cycle, column 1 the week
    // three weeks earlier.
    std::array<int, 4> weekNumbers{};
    std::array<qint64, 4> weekPurchases{};
    std::array<qint64, 4> weekSales{};
    // Calendar months 1..12 (index 0..11); empty texts when the goods has no stock row.
    std::array<QString, 12> monthPurchases;
    std::array<QString, 12> monthSales;
    std::array<QString, 12> monthStock;
    qint64 totalPurchases = 0; // the twelve months' purchases
    qint64 totalSales = 0;
    qint64 stock = 0; // 在庫
    bool operator==(const HistoryFigures&) const = default;

    // What the panel shows for a row without a goods: every value "0".
    static HistoryFigures zero();
};

// The week of the cycle that column (1..4) shows when week (1..8) is the current one: column 4
// the current week, each column to its left one week back, from week 1 to week 8.
int historyWeek(int currentWeek, int column);

// Reads the GoodsSub week and month counters of one goods, one indexed statement per refresh.
class SalesHistory {
public:
    explicit SalesHistory(const core::Database& db) : m_db(db) {}
    // The figures of the goods for the current week of the cycle (1..8). A code that is not exactly
    // 12 characters long reads nothing and gives zero(). Throws core::DbError.
    HistoryFigures read(const QString& goodsCode, int currentWeek) const;

private:
    const core::Database& m_db;
};

} // namespace procura
