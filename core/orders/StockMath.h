#pragma once

#include <QtGlobal>

namespace orders {

// What a posting leaves in a goods' stock row (GoodsSub 在庫, 在庫金額) and the stock cost per unit
// that the operation log records for the line.
struct StockAfter {
    qint64 stock = 0;
    qint64 value = 0;
    qint64 unitCost = 0;
    bool operator==(const StockAfter&) const = default;
};

// Stock cost per unit of a stock row as it stands: value ÷ stock (whole-number division) when the
// stock is 1 or more, else 0. Orders and order corrections log this; they do not change stock.
qint64 unitCostOf(qint64 stock, qint64 value);

// A purchase of q at unit price p and line amount a onto a stock row holding stock and value.
// The new stock is stock + q. While it stays above 0 the value grows by a, except when the stock was
// negative: the goods that filled the gap are valued at p, so the value becomes value + p × new stock.
// A stock of 0 or less is worth 0 and has no unit cost.
StockAfter purchaseStock(qint64 stock, qint64 value, qint64 q, qint64 p, qint64 a);

// A return of q (positive) with line amount a (negative: −q × p) from a stock row. The new stock is
// stock − q. Below 1 the value becomes 0 and the unit cost stays what it was before the return
// (value ÷ stock, 0 for a stock of 0). Otherwise the value falls by |a|; a value that would go below 0
// becomes 0 with a unit cost of 0 (a total is never recorded as a cost per unit).
StockAfter returnStock(qint64 stock, qint64 value, qint64 q, qint64 a);

} // namespace orders
