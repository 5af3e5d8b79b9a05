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

// The look of a cell of the grid's row: total rows ("合計" in column 0) are maroon, supplier and
// slip headings blue (the supplier view only its supplier headings), numbers right-aligned. The
// first heading row is centred; a heading row below it is aligned as the column it heads.
CellLook cellLook(const ListGrid& grid, size_t row, int column);

} // namespace ledgerlist
