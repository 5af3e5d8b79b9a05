#pragma once

#include "SlipGrid.h"
#include "SlipMode.h"

#include <QString>

#include <optional>

namespace orders {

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

// The limits of a slip's lines, on magnitudes and computed in 64 bits, so that a return or a
// correction with negative amounts meets them too; the amount of a line in each mode; the totals.
// Line entry checks them as a cell is confirmed, the posting once more over the whole slip.
namespace limits {

inline constexpr qint64 MaxQuantity = 30000;
inline constexpr qint64 MaxAmount = 100000000; // unit price, line amount and slip total

QString quantityMessage(); // "数量は３００００までです"
QString amountMessage();   // "処理限度額オーバーです  F10実行は押さないでください"
QString totalMessage();    // "処理限度金額オーバー  F10実行は押さないでください"
// An incomplete line, or a quantity or price cell that is not a number.
QString entryErrorMessage(); // "入力に誤りがあります"

} // namespace limits

// Marks of column 0 in order correction and in a purchase against an order.
QString markCancelled();    // "取消"
QString markRaised();       // "増"
QString markLowered();      // "減"
QString markPriceChanged(); // "金変"

// A cell's text as a number: optional sign and decimal digits only; std::nullopt otherwise.
std::optional<qint64> cellNumber(const QString& text);

// q × p, or std::nullopt when the product does not fit in 64 bits.
std::optional<qint64> checkedProduct(qint64 q, qint64 p);

// The amount of a line: −(q × p) in purchase return, q × p − the outstanding amount in order
// correction (the change against the order), q × p otherwise.
qint64 lineAmount(Mode mode, qint64 quantity, qint64 price, qint64 outstandingAmount);

// Column 0 of an order correction line after its quantity became q, against the outstanding
// quantity; a "金変" mark stays when q equals it, any other mark is removed.
QString quantityMark(qint64 quantity, qint64 outstanding, const QString& current);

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
Verdict checkLines(Mode mode, const SlipGrid& grid);

} // namespace orders
