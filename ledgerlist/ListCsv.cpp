/*
 * Flattens a filled grid into text, one line per row in grid order, and encodes it in one go at
 * the end.
 */
#include "ListCsv.h"

#include <platform/Cp932.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ledgerlist {

namespace {

QString field(const QString& cell, int column) {
    QString t = cell.trimmed();
    // Columns 3 to 5 hold figures: "  1,234" becomes 1234 and so needs no quotes.
    if (column >= 3)
        t.remove(u',');
    if (t.contains(u',') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
        t = u'"' + QString(t).replace(u"\""_s, u"\"\""_s) + u'"';
    return t;
}

QString line(const GridRow& r) {
    QStringList cells;
    for (int c = 0; c < 6; ++c)
        cells << field(r.cells[size_t(c)], c);
    return cells.join(u',') + u"\r\n"_s;
}

} // namespace

QByteArray listCsv(const ListGrid& grid, CsvEncoding encoding) {
    QString text;
    // Outside the goods view, row 0 heads suppliers or slips and row 1 names the six columns.
    const size_t headingRow = grid.view == ViewKind::Goods ? 0 : 1;
    if (grid.rows.size() > headingRow)
        text += line(grid.rows[headingRow]);
    for (size_t i = size_t(grid.fixedRows); i < grid.rows.size(); ++i)
        text += line(grid.rows[i]);
    if (encoding == CsvEncoding::Utf8)
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return plat::cp932::encode(text);
}

} // namespace ledgerlist
