#pragma once

#include "ListGrid.h"

namespace ledgerlist {

// How a list view shows one cell: its font colour and alignment, from the kind of its row.
enum class Ink { Normal, Heading, Total, Header };
enum class Align { Left, Centre, Right };

struct CellLook {
    Ink ink = Ink::Normal;
    Align align = Align::Left;
};

// Total rows ("合計" in column 0) are maroon, supplier and slip headings blue (the supplier view
// only its supplier headings), heading rows centred, numbers right-aligned.
CellLook cellLook(ViewKind view, const GridRow& row, int column);

} // namespace ledgerlist
