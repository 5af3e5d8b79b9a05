/*
 * Fills a slip row from a goods the lookup found, and tidies the row when that cannot be done.
 * fill first looks for the goods on another row, then for missing stock, and only then writes the
 * cells. Rows that already held a goods are removed, so the rows below move up, while fresh rows
 * are just emptied.
 */
#include "LineFill.h"

using namespace Qt::StringLiterals;

namespace procura {

namespace {

using C = SlipGrid::Column;

// The row was filled from a goods before the code now typed into it.
bool heldGoods(const SlipGrid& grid, int row) {
    // The code cell cannot tell, since it already holds the newly typed text; the goods record or
    // the name is left from the earlier fill.
    return grid.goods(row).has_value() || !grid.cell(row, C::Name).isEmpty();
}

} // namespace

FillResult LineFill::fill(SlipGrid& grid, int row, const orders::FoundGoods& found, orders::Mode mode,
                          const QString& supplierText) const {
    const orders::GoodsInfo& g = found.info;
    FillResult r;
    // A goods stands on one line only: the cursor goes to the line that has it.
    if (int other = grid.rowWithGoods(g.code, row)) {
        if (heldGoods(grid, row)) {
            grid.removeRow(row);
            // Removing a row above the target shifts the target up: with row 2 removed, a goods on
            // row 5 is now on row 4.
            if (other > row)
                --other;
        } else {
            grid.setCell(row, C::Code, QString());
        }
        r.status = FillResult::Status::Jumped;
        r.row = other;
        return r;
    }
    if (!found.hasStock) {
        if (heldGoods(grid, row))
            grid.removeRow(row);
        else
            grid.clearRow(row);
        r.status = FillResult::Status::NoStock;
        r.row = row;
        r.column = C::Code;
        r.message = orders::GoodsLookup::noStockMessage();
        return r;
    }
    grid.setNumber(row, C::No, row);
    const std::optional<QString> second = g.secondCode(m_options.order2ndCode);
    // When stocking, the two code columns swap roles: Code shows the second code, or the goods
    // code if there is none, and Second holds the goods code.
    if (grid.stocking()) {
        grid.setCell(row, C::Second, g.code);
        grid.setCell(row, C::Code, second.value_or(g.code));
    } else {
        grid.setCell(row, C::Code, g.code);
        if (second)
            grid.setCell(row, C::Second, *second);
    }
    grid.setCell(row, C::Name, g.name);
    grid.setNumber(row, C::Stock, found.stock);
    grid.setCell(row, C::Quantity, u"1"_s);
    const qint64 price = g.price(m_options.priceLevel(mode));
    grid.setNumber(row, C::Price, price);
    // The quantity was just set to 1, so the amount equals the price, negated in a return: price
    // 500 gives -500.
    grid.setNumber(row, C::Amount, mode == orders::Mode::Return ? -price : price);
    if (mode == orders::Mode::Order) {
        if (m_options.marksSupplier()) {
            bool ok = false;
            const qint64 supplier = supplierText.trimmed().toLongLong(&ok);
            // For a goods of supplier 12, field "12" clears the mark, while "15" or an empty field
            // writes 12. A goods without a supplier gets a blank, which differs from the empty
            // cell of a match.
            if (!g.supplier)
                grid.setCell(row, C::Mark, u" "_s);
            else if (!ok || *g.supplier != supplier)
                grid.setNumber(row, C::Mark, *g.supplier);
            else
                grid.setCell(row, C::Mark, QString());
        }
        grid.setNumber(row, C::Outstanding, found.outstanding);
    } else {
        grid.setCell(row, C::Outstanding, u"0"_s);
    }
    grid.setGoods(row, g);
    r.row = row;
    return r;
}

int LineFill::clearFailedEntry(SlipGrid& grid, int row) {
    if (heldGoods(grid, row)) {
        grid.removeRow(row);
        // The same number serves after the removal, as the next row has moved up into it.
        return row;
    }
    grid.setCell(row, C::Code, QString());
    return row;
}

void LineFill::writeMasterPrice(orders::GoodsLookup& lookup, SlipGrid& grid, int row, qint64 price,
                                const QDateTime& at) {
    // The master is written first, so if this throws the row's record keeps its old price.
    lookup.writePrice(grid.goodsCode(row), price, at);
    if (std::optional<orders::GoodsInfo> g = grid.goods(row)) {
        g->prices[2] = price;
        g->priceSetAt = at;
        grid.setGoods(row, std::move(g));
    }
}

} // namespace procura
