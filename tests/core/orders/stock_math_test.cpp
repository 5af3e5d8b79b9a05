/*
 * Checks the stock arithmetic from tables of cases. A purchase or a return turns a stock count and
 * its value into a new count, value and cost per unit, which are compared together as one
 * StockAfter.
 */
#include <core/orders/StockMath.h>

#include <gtest/gtest.h>

using orders::StockAfter;

namespace {

struct PurchaseCase {
    const char* name;
    qint64 stock, value, q, p;
    orders::StockAfter after;
};

TEST(StockMath, Purchase) {
    // The first row gives 1000 + 5 * 120 = 1600 for 15 pieces, and 1600 / 15 is cut to 106. When a
    // purchase fills a negative stock, only the pieces left over are valued: -3 + 5 leaves 2, so
    // 50 + 2 * 100 = 250 and the cost is 125.
    const PurchaseCase cases[] = {
        {"adds to a positive stock", 10, 1000, 5, 120, {15, 1600, 106}},
        {"from zero", 0, 0, 4, 250, {4, 1000, 250}},
        {"negative stock filled at the price", -3, 50, 5, 100, {2, 250, 125}},
        {"negative stock, still negative", -3, 0, 2, 100, {-1, 0, 0}},
        {"exactly to zero", -4, 0, 4, 100, {0, 0, 0}},
        {"quantity 0 keeps the row", 7, 700, 0, 100, {7, 700, 100}},
        {"quantity 0 on a negative stock", -2, 30, 0, 100, {-2, 0, 0}},
        {"cost per unit truncates", 2, 100, 1, 1, {3, 101, 33}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orders::purchaseStock(c.stock, c.value, c.q, c.p, c.q * c.p), c.after);
    }
}

struct ReturnCase {
    const char* name;
    qint64 stock, value, q, p;
    orders::StockAfter after;
};

TEST(StockMath, Return) {
    // If the count ends at zero or below, the cost is the one before the return, as 600 / 2 = 300
    // in the second row. If pieces remain but the value is used up, as with 100 - 600, value and
    // cost are both 0.
    const ReturnCase cases[] = {
        {"two at 300", 10, 3000, 2, 300, {8, 2400, 300}},
        {"all of it: cost before the return", 2, 600, 2, 300, {0, 0, 300}},
        {"below zero", 1, 100, 3, 100, {-2, 0, 100}},
        {"from zero stock", 0, 0, 1, 100, {-1, 0, 0}},
        {"value would go below 0: cost 0", 5, 100, 2, 300, {3, 0, 0}},
        {"value exactly 0", 5, 600, 2, 300, {3, 0, 0}},
        {"quantity 0", 4, 400, 0, 300, {4, 400, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The quantity is passed as a positive number but the amount as a negative one.
        EXPECT_EQ(orders::returnStock(c.stock, c.value, c.q, -(c.q * c.p)), c.after);
    }
}

TEST(StockMath, UnitCostOfAStockRow) {
    // 1000 / 3 is cut to 333. A count of zero or less gives 0 and is not divided by.
    EXPECT_EQ(orders::unitCostOf(3, 1000), 333);
    EXPECT_EQ(orders::unitCostOf(0, 1000), 0);
    EXPECT_EQ(orders::unitCostOf(-2, 1000), 0);
}

} // namespace
