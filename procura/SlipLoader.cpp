/*
 * Reads an order slip from the database and fills the grid with it, one grid row per order row.
 * load() checks the form of the number and fetches the lines before it clears the grid, so a
 * number that finds nothing costs the user no input. The grid, its price and amount lists and the
 * returned rows are filled in the same pass and must stay in step, because later code matches them
 * by position.
 */
#include "SlipLoader.h"

#include "LineChecks.h"

#include <core/orders/OrderStore.h>

using namespace Qt::StringLiterals;

namespace procura {

using orders::Mode;
using orders::OrderRow;
using orders::OrderStore;

QString SlipLoader::notFoundMessage() {
    return u"該当Noが存在しません"_s;
}

QString SlipLoader::integrityMessage() {
    return u"データの整合性が取れてない\nこのデータでは処理することはできません"_s;
}

SlipLoad SlipLoader::load(const QString& number, Mode mode, SlipGrid& grid) const {
    SlipLoad r;
    r.slipNumber = number;
    if (number.size() != 13 || core::kindOf(number) != core::SlipKind::Order) {
        r.message = notFoundMessage();
        r.emptyField = number.size() == 13; // a number of another kind is taken away
        return r;
    }
    const std::vector<OrderStore::SlipLine> lines = OrderStore(m_db).orderSlipLines(number);
    if (lines.empty()) {
        r.message = notFoundMessage();
        return r;
    }

    // A slip read over another one replaces it completely.
    grid.clear();
    const bool stocking = grid.stocking();
    const std::optional<core::SecondCode> secondCode = core::secondCodeFor(m_settings.order2ndCode);
    r.status = SlipLoad::Status::Loaded;
    r.firstProcessingNumber = lines.front().order.processingNumber;
    int row = 0;
    for (const OrderStore::SlipLine& line : lines) {
        if (row == SlipGrid::RowCount)
            break;
        ++row;
        const OrderRow& o = line.order;
        LoadedRow l;
        l.processingNumber = o.processingNumber;
        l.goodsCode = o.goodsCode;
        l.ordered = o.ordered;
        l.received = o.totalReceived;
        l.unitPrice = o.unitPrice;
        l.orderAmount = o.orderAmount;
        l.receivedAmount = o.totalReceivedAmount;

        grid.setNumber(row, SlipGrid::No, row);
        // The second code Order2ndCode chooses from the order row; nothing for a value outside 0..3.
        const std::optional<QString> second =
            secondCode ? std::optional(core::pick(*secondCode, o.jan, o.instore, o.barcode, o.model1))
                       : std::nullopt;
        if (stocking) {
            // When stocking, the two code columns change places: the second code leads and the
            // goods code stands beside it. Without a second code both columns show the goods code.
            grid.setCell(row, SlipGrid::Code, second.value_or(l.goodsCode));
            grid.setCell(row, SlipGrid::Second, l.goodsCode);
        } else {
            grid.setCell(row, SlipGrid::Code, l.goodsCode);
            if (second)
                grid.setCell(row, SlipGrid::Second, *second);
        }
        grid.setCell(row, SlipGrid::Name, o.name);
        grid.setNumber(row, SlipGrid::Outstanding, l.outstanding());
        // With 10 ordered and 4 received, a correction starts from 6 and a purchase from 0.
        grid.setNumber(row, SlipGrid::Quantity, mode == Mode::Correction ? l.outstanding() : 0);
        grid.setNumber(row, SlipGrid::Price, l.unitPrice);
        grid.setNumber(row, SlipGrid::Amount, 0);
        r.supplier = orders::SupplierRecord{o.supplierCode, o.supplierName};

        // The row's cells are already written when the missing stock shows, so they are cleared
        // again. Stopping before the appends below keeps this row out of the lists and r.rows,
        // while the rows above it stay in the grid.
        if (!line.stock) {
            grid.clearRow(row);
            r.status = SlipLoad::Status::Integrity;
            r.message = integrityMessage();
            r.stoppedRow = row;
            break;
        }
        grid.setNumber(row, SlipGrid::Stock, *line.stock);
        grid.setGoods(row, line.goods);
        grid.loadedPrices().append(QString::number(l.unitPrice));
        grid.outstandingAmounts().append(QString::number(l.outstandingAmount()));
        r.rows.append(l);
    }

    // Runs after an Integrity stop too, so the totals match the rows that were kept.
    recomputeTotals(grid);
    return r;
}

} // namespace procura
