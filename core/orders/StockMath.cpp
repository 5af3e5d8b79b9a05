/*
 * Whole-number arithmetic on a stock row's quantity and value, depending on nothing but the
 * arguments.
 */
#include "StockMath.h"

namespace orders {

qint64 unitCostOf(qint64 stock, qint64 value) {
    return stock >= 1 ? value / stock : 0;
}

StockAfter purchaseStock(qint64 stock, qint64 value, qint64 q, qint64 p, qint64 a) {
    StockAfter after;
    after.stock = stock + q;
    if (after.stock > 0) {
        // Stock −3, value 0, q 5 and p 100 give stock 2 and value 0 + 100 × 2 = 200, so a unit
        // cost of 100.
        after.value = stock < 0 ? value + p * after.stock : value + a;
        after.unitCost = after.value / after.stock;
    }
    return after;
}

StockAfter returnStock(qint64 stock, qint64 value, qint64 q, qint64 a) {
    StockAfter after;
    after.stock = stock - q;
    if (after.stock < 1) {
        after.unitCost = stock != 0 ? value / stock : 0;
        return after;
    }
    const qint64 left = value + a;
    if (left >= 0) {
        after.value = left;
        after.unitCost = left / after.stock;
    }
    return after;
}

} // namespace orders
