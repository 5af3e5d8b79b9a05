#pragma once

#include <core/Database.h>

#include <QDate>

namespace storedb {

class ProgressLine;

// Two years of transaction rows for a demo store, from a fixed seed: order slips to the suppliers
// for some of their goods (a few goods are ordered far more often than the rest), most of them
// received a few days later by a purchase against the order (now and then only in part), a few
// lines cancelled the day after (moved to a new processing number with kind "1"), purchases
// without an order and purchase returns. Rows are numbered in the order they were posted and
// slip serials count per day. Orders of the last days are still open. The purchases and returns
// raise 総仕入数 and 仕入累計金額, and with the sales DemoSales draws for each goods they make its
// stock, the week and month purchase and sales counters and the month-end stock; a goods the
// history never touches keeps its stock with no movement in its counters.
class DemoHistory {
public:
    // today: the business day (the history ends the day before); weekSet: the store's WeekSet.
    DemoHistory(core::Database& db, const QDate& today, const QDate& weekSet,
                quint64 seed = 20080501 ^ 0x4A7u);

    // Writes exactly `rows` Hattyu rows (fewer only when the masters give no goods to order)
    // into the empty table and raises the counters, inside the caller's transaction. Returns the
    // number written. Throws DbError.
    qint64 write(qint64 rows);

    // Shows the rows as they are written and the stock rows as they are filled.
    void setProgress(ProgressLine* progress) { m_progress = progress; }

private:
    core::Database& m_db;
    QDate m_today;
    QDate m_weekSet;
    quint64 m_seed;
    ProgressLine* m_progress = nullptr;
};

} // namespace storedb
