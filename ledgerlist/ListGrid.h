#pragma once

#include <QString>

#include <array>
#include <vector>

namespace ledgerlist {

// What a grid row of a list view is. The colours, alignments and the print follow from it.
enum class RowKind {
    Heading,         // a fixed heading row
    SupplierHeading, // supplier code and name
    SlipHeading,     // one slip (or, for purchases with supplier slip numbers, one of them)
    Line,            // one result row
    SlipTotal,       // "合計" "（伝票）"
    OrderSlipTotal,  // slip view: "合計" "（発注伝票）"
    SupplierTotal,   // supplier view: "合計" "（仕入先）"
    GrandTotal,      // supplier view: "" "合計" "（総合）"; slip view: "総合計"
};

struct GridRow {
    RowKind kind = RowKind::Line;
    std::array<QString, 6> cells;
};

enum class ViewKind { Supplier, Slip, Goods };

// The six-column grid of one list view: the fixed heading rows first, then the body.
struct ListGrid {
    ViewKind view = ViewKind::Supplier;
    int fixedRows = 2;
    std::vector<GridRow> rows;
};

// Numbers as the lists show them: thousands separators, no decimals, right-aligned with blanks in
// a field of at least width characters (7 for quantities, 15 for prices and amounts).
QString grouped(qint64 value, int width);
inline QString quantityText(qint64 v) {
    return grouped(v, 7);
}
inline QString amountText(qint64 v) {
    return grouped(v, 15);
}
// Supplier codes: four digits, zero-padded.
QString supplierCodeText(qint64 code);

} // namespace ledgerlist
