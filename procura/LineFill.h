#pragma once

#include "LineOptions.h"
#include "SlipGrid.h"

#include <core/orders/GoodsLookup.h>
#include <core/orders/SlipMode.h>

#include <QDateTime>
#include <QString>

namespace procura {

// Where the cursor goes after a line was filled, and what went wrong.
struct FillResult {
    enum class Status {
        Filled,  // the row holds the goods; the cursor goes to its quantity
        Jumped,  // the goods is already on another row: the cursor goes to that row's quantity
        NoStock, // the goods has no stock row: the row is emptied, the message is shown
    };
    Status status = Status::Filled;
    int row = 0;
    int column = SlipGrid::Quantity;
    QString message;
};

// A line of the slip filled from a goods the lookup found: the codes by VMStocking and
// Order2ndCode, the name, the stock, the price of the mode's price level, the supplier mark and the
// open order quantity; and the row put right after a failed lookup or a price written back.
class LineFill {
public:
    explicit LineFill(LineOptions options) : m_options(options) {}

    // Fills a row with a goods found. supplierText is the slip's supplier field (the supplier mark
    // of order lines). The caller then recomputes the totals.
    FillResult fill(SlipGrid& grid, int row, const orders::FoundGoods& goods, orders::Mode mode,
                    const QString& supplierText) const;
    // After a failed lookup on a row: a row that held goods is removed (the rows below close the
    // gap); a row that did not loses the typed code. Returns the row the cursor goes to (column 2).
    static int clearFailedEntry(SlipGrid& grid, int row);

    // Writes a changed unit price to the goods master through the lookup (金額３ and 価格設定日 of
    // the row's goods) and updates the row's goods record. Throws core::DbError.
    static void writeMasterPrice(orders::GoodsLookup& lookup, SlipGrid& grid, int row, qint64 price,
                                 const QDateTime& at);

private:
    LineOptions m_options;
};

} // namespace procura
