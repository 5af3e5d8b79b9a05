#pragma once

#include "ListGrid.h"

#include <QByteArray>

namespace ledgerlist {

enum class CsvEncoding { Cp932, Utf8 };

// A list view's grid as CSV for a spreadsheet: the heading row of the lines first, then every
// body row with its six cells; numbers without separators or padding, texts quoted where they
// hold a comma, a quote or a line break; CR LF line ends. UTF-8 starts with a byte order mark so
// that spreadsheets recognise it.
QByteArray listCsv(const ListGrid& grid, CsvEncoding encoding);

} // namespace ledgerlist
