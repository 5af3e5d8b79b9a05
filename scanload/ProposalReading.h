#pragma once

#include "ProposalMethod.h"

#include <core/Database.h>

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace scanload {

// One goods as the proposal reads it: the master's fields the list shows, and its movement.
struct ProposalGoods {
    QString code;     // 商品コード
    QString name;     // 商品名
    qint64 supplier;  // the master's 仕入先コード (its main supplier)
    qint64 price = 0; // 金額N of OrderPrice, the unit price a staged line gets
    GoodsMovement movement;
    qint64 ordered = 0;                  // open order lines (in movement.outstanding)
    qint64 staged = 0;                   // open staged lines counted as ordered (in movement.outstanding)
    std::array<qint64, 12> monthSales{}; // 販売数1月 … 12月 as stored
    std::array<qint64, 12> monthStock{}; // 在庫数1月 … 12月: month-end stock
    bool operator==(const ProposalGoods&) const = default;
};

// What a proposal is worked out from, read in a few statements: the goods of one main supplier
// (or of every one) with their stock rows, the open order quantity of each, the open staged lines
// and the days from order to receipt of each supplier's last receipts. Nothing here computes a
// proposal.
class ProposalReading {
public:
    struct Request {
        std::optional<qint64> supplier; // none: every goods that names a main supplier
        QDate today;
        QDate weekSet;           // the first day of the 8-week cycle of the weekly counters
        int orderPrice = 3;      // OrderPrice
        bool countStaged = true; // open staged lines count as ordered (an import that appends)
    };

    explicit ProposalReading(core::Database& db) : m_db(db) {}

    // The goods in goods code order. Throws core::DbError.
    std::vector<ProposalGoods> goods(const Request& request) const;
    // Days from 発注日 to 仕入日 of the supplier's last `samples` receipts against orders, newest
    // first. Throws core::DbError.
    std::vector<int> receiptDays(qint64 supplier, int samples) const;

    // The cycle week (1..8) of each of the 8 weeks up to today, oldest first, and the days of the
    // current week so far (today included).
    static std::array<int, 8> weeksOldestFirst(const QDate& weekSet, const QDate& today);
    static int currentWeekDays(const QDate& weekSet, const QDate& today);
    // 容量 read as a whole number above 1, else 1.
    static qint64 orderUnit(const QString& capacity);

private:
    core::Database& m_db;
};

} // namespace scanload
