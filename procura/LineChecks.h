#pragma once

#include "SlipGrid.h"

#include <core/orders/SlipMode.h>

#include <QString>

namespace procura {

// What a rule decided: passed, or refused with a message. Limit messages belong on the window's red
// message line; entry errors (a cell that is not a number, an incomplete line) in a plain message
// box, with the row to put the focus on.
struct Verdict {
    bool ok = true;
    QString message;    // empty: nothing to show
    bool inBox = false; // true: plain message box; false: red message line
    int row = 0;        // the row the message is about, 0 when none

    static Verdict pass() { return {}; }
    static Verdict onLine(const QString& text, int row = 0) { return {false, text, false, row}; }
    static Verdict inMessageBox(const QString& text, int row = 0) { return {false, text, true, row}; }
};

// The checks of the slip's lines against the limits, as line entry makes them when a cell is
// confirmed and the posting once more over the whole slip.

// A quantity of q at price p: the quantity limit, then the line amount q × p.
Verdict quantityWithinLimits(qint64 q, qint64 p, int row);
// A price p for a quantity q: the price and the line amount q × p.
Verdict priceWithinLimits(qint64 q, qint64 p, int row);
// A slip total (a sum that overflowed counts as beyond the limit).
Verdict totalWithinLimit(qint64 total, bool overflowed = false);

// Sums columns 7 and 9 from row 1 while column 7 is not empty. A slip total beyond the limit
// leaves the totals as they were and fails; a cell that is not a number fails with the entry
// message and its row.
Verdict recomputeTotals(SlipGrid& grid);

// Every row from row 1 up to the first row without a code has a quantity and a price, not both
// "0" (a cancelled line of an order correction may be); otherwise "入力に誤りがあります" with the
// first wrong row.
Verdict checkLines(orders::Mode mode, const SlipGrid& grid);

} // namespace procura
