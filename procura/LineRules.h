#pragma once

#include "LineChecks.h"
#include "LineOptions.h"
#include "SlipGrid.h"

#include <core/orders/SlipMode.h>

#include <core/orders/LineLimits.h>

#include <core/OperationLog.h>

#include <QChar>
#include <QString>

#include <optional>

namespace procura {

// A cell of the lines grid the cursor goes to, and whether cell editing starts there.
struct CellPos {
    int row = 1;
    int column = SlipGrid::Code;
    bool edit = true;
    bool operator==(const CellPos&) const = default;
};

// A log event of the day's operation log: a title and three details.
struct LogEvent {
    QString title;
    QString detail1;
    QString detail2;
    QString detail3;
    bool operator==(const LogEvent&) const = default;
};

// The quantity, price and amount rules of the lines of a slip: the limits (on magnitudes, computed
// in 64 bits, so a return or a correction with negative amounts meets them too), the amount of each
// mode, the order correction marks, the totals, the line check, the line keys F3, F4 and F5, and
// the characters each cell accepts.
class LineRules {
public:
    // The limits and marks live with the slip's lines (core/orders/LineLimits.h), where the
    // posting checks them too.
    static constexpr qint64 MaxQuantity = orders::limits::MaxQuantity;
    static constexpr qint64 MaxAmount = orders::limits::MaxAmount;
    static QString markCancelled() { return orders::markCancelled(); }
    static QString markRaised() { return orders::markRaised(); }
    static QString markLowered() { return orders::markLowered(); }
    static QString markPriceChanged() { return orders::markPriceChanged(); }
    static QString quantityLimitMessage() { return orders::limits::quantityMessage(); }
    static QString amountLimitMessage() { return orders::limits::amountMessage(); }
    static QString totalLimitMessage() { return orders::limits::totalMessage(); }
    static QString entryErrorMessage() { return orders::limits::entryErrorMessage(); }

    LineRules(orders::Mode mode, bool loadedSlip, LineOptions options = {});

    orders::Mode mode() const { return m_mode; }
    bool loadedSlip() const { return m_loaded; }
    const LineOptions& options() const { return m_options; }

    // --- cells --------------------------------------------------------------------------------

    // A cell's text as a number: optional sign and decimal digits only; std::nullopt otherwise.
    static std::optional<qint64> number(const QString& text) { return orders::cellNumber(text); }
    // The most characters a cell holds, so that no number in it can overflow a product.
    static int maxLength(int column);
    // Whether a typed character goes into a cell that holds text: digits and Backspace always;
    // letters and ( ) * + / only in column 2; "-" in every column but the quantity outside purchase
    // mode, and never right after a "-" at the end of the text; nothing beyond the cell's length.
    bool accepts(int column, const QString& text, QChar c) const;

    // --- amounts and marks --------------------------------------------------------------------

    // The amount of a line: −(q × p) in purchase return, q × p − the outstanding amount in order
    // correction (the change against the order), q × p otherwise.
    static qint64 lineAmount(orders::Mode mode, qint64 quantity, qint64 price, qint64 outstandingAmount) {
        return orders::lineAmount(mode, quantity, price, outstandingAmount);
    }
    // Column 0 of an order correction line after its quantity became q, against the outstanding
    // quantity; a "金変" mark stays when q equals it, any other mark is removed.
    static QString quantityMark(qint64 quantity, qint64 outstanding, const QString& current) {
        return orders::quantityMark(quantity, outstanding, current);
    }

    // --- Enter in the quantity and the price cell ----------------------------------------------

    // Enter in column 7: the limits, then column 9 and, in order correction, the mark. On a refusal
    // the line is left as it is. On success the window empties the message line.
    Verdict enterQuantity(SlipGrid& grid, int row) const;

    struct PriceEntry {
        Verdict verdict;
        bool differsFromMaster = false; // the price is not the master price of the detail panel
        qint64 masterPrice = 0;         // that master price (金額N of the mode)
    };
    // Enter in column 8: the limits, then column 9. The window then handles a price that differs
    // from the master (question, write-back, log event), recomputes the totals and, when they
    // pass, calls markPriceChange().
    PriceEntry enterPrice(SlipGrid& grid, int row) const;
    // After a price passed with its totals: in order correction and in a purchase against an order
    // a price other than the loaded one marks an unmarked line "金変", and the loaded price takes a
    // "金変" mark away again.
    void markPriceChange(SlipGrid& grid, int row) const;

    // The log event of a changed price: "発注金額訂正" (orders, corrections) or "仕入金額訂正"
    // (purchases, returns), with "/MST" when the master price was written; the details are the
    // master price before, the goods code and the new price.
    static LogEvent priceChangeEvent(orders::Mode mode, bool masterWritten, qint64 masterPrice,
                                     const QString& goodsCode, qint64 newPrice);
    // Writes that event to the day's operation log; false when the log dropped it (the log has
    // already told the user).
    static bool writePriceChange(core::OperationLog& log, orders::Mode mode, bool masterWritten,
                                 qint64 masterPrice, const QString& goodsCode, qint64 newPrice);

    // --- totals and the line check ------------------------------------------------------------

    // Sums columns 7 and 9 from row 1 while column 7 is not empty. A slip total beyond the limit
    // leaves the totals as they were and fails (the window hides F10); a cell that is not a number
    // fails with the entry message and its row.
    Verdict recomputeTotals(SlipGrid& grid) const;
    // Every row from row 1 up to the first row without a code has a quantity and a price, not both
    // "0" (a cancelled line of an order correction may be); otherwise "入力に誤りがあります" with the
    // first wrong row.
    Verdict checkLines(const SlipGrid& grid) const;

    // --- the line keys ------------------------------------------------------------------------

    // F3 in order correction: a cancelled line is restored to its outstanding quantity, any other
    // line with a code is cancelled (quantity 0, amount 0 − the outstanding amount).
    Verdict toggleCancel(SlipGrid& grid, int row) const;
    // F4 "一括取消": every row whose column 6 is not empty is cancelled.
    Verdict cancelAll(SlipGrid& grid) const;
    // F4 "一括入荷": every row whose column 6 is not empty is received in full.
    Verdict receiveAll(SlipGrid& grid) const;
    // F5 "入荷": a line with a quantity other than 0 goes back to 0; a line at 0 is received in full.
    Verdict toggleReceived(SlipGrid& grid, int row) const;

    // --- editable cells and the cursor --------------------------------------------------------

    // Whether a cell of the current row can be edited: the code cell of the row below the last
    // line (not in order correction nor in a loaded slip), the quantity and, unless PriceNoUse is
    // "YES", the price of a row with a code (in order correction and on row 1 of a loaded slip
    // whether or not it has one).
    bool editable(const SlipGrid& grid, int row, int column) const;
    // F6 (goods search) is offered on the row: where a code can be typed.
    bool goodsSearchShown(const SlipGrid& grid, int row) const;
    // Where the cursor goes after a quantity passed with its totals: the price, or with PriceNoUse
    // "YES" the next row's code (quantity in order correction and in a loaded slip).
    CellPos afterQuantity(int row) const;
    // Where the cursor goes after a price passed with its totals: the code cell of the first row
    // without a code, or in order correction and in a loaded slip the next row's quantity.
    CellPos afterPrice(const SlipGrid& grid, int row) const;

private:
    void cancel(SlipGrid& grid, int row) const;
    // The line at its outstanding quantity (column 6) and its price; the amount is their product
    // less `less`. Refused when either cell holds no number or the product does not fit.
    Verdict toOutstanding(SlipGrid& grid, int row, qint64 less) const;

    orders::Mode m_mode;
    bool m_loaded;
    LineOptions m_options;
};

} // namespace procura
