/*
 * Works out a cell's ink and alignment from the view, the row kind and the column, looking at the
 * cell's text in one case only. rowIndex must be a valid row of the grid.
 */
#include "ListLook.h"

namespace ledgerlist {

CellLook cellLook(const ListGrid& grid, size_t rowIndex, int column) {
    const ViewKind view = grid.view;
    const GridRow& row = grid.rows[rowIndex];
    CellLook look;
    if (row.kind == RowKind::Heading) {
        if (rowIndex == 0)
            return {Ink::Header, Align::Centre};
        return {Ink::Header, column >= 3 ? Align::Right : Align::Left};
    }

    // The grand total is left out, so its row keeps the normal ink.
    const bool totalInColumn0 = row.kind == RowKind::SlipTotal || row.kind == RowKind::OrderSlipTotal ||
                                row.kind == RowKind::SupplierTotal;
    if (view != ViewKind::Goods) {
        if (totalInColumn0)
            look.ink = Ink::Total;
        else if (row.kind == RowKind::SupplierHeading ||
                 (view == ViewKind::Slip && row.kind == RowKind::SlipHeading))
            look.ink = Ink::Heading;
    }

    if (column >= 3) {
        look.align = Align::Right;
    } else if (column == 0) {
        if (totalInColumn0)
            look.align = Align::Right;
        else if (row.kind == RowKind::SupplierHeading)
            look.align = Align::Centre;
    } else if (view == ViewKind::Slip && row.cells[size_t(column)].startsWith(QLatin1Char('('))) {
        // Matches only the ASCII bracket put around a supplier slip number; labels such as "（伝票）"
        // start with a full-width one and stay left.
        look.align = Align::Right;
    }
    return look;
}

} // namespace ledgerlist
