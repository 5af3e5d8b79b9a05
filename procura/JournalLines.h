#pragma once

#include "SlipGrid.h"

#include <core/orders/SlipMode.h>

#include <core/Settings.h>
#include <procura/SlipPosting.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace procura {

// One printed line of the slip: the cells of its grid row as text.
struct JournalLine {
    QString goodsCode;
    QString name;
    QString secondCode;
    QString quantity; // as printed: "-" + the quantity in a return, quantity − outstanding in a correction
    QString price;
    QString amount;
};

// What the journal prints of a posted slip.
struct JournalSlip {
    orders::Mode mode = orders::Mode::Order;
    QDateTime postedAt;
    QString shopCode; // SHOPCODE
    int serial = 0;   // the serial of the slip number and of the log records
    QString staffCode;
    QString staffName;
    QString supplierCode;
    QString supplierName;
    QString businessDay;      // yyyymmdd
    QString loadedSlipNumber; // the slip number field of a loaded slip; empty otherwise
    QString deliveryDate;     // order mode: the delivery date while the screen shows it; else empty
    int order2ndCode = 0;
    qint64 totalQuantity = 0;
    qint64 totalAmount = 0;
    QList<JournalLine> lines; // the printed grid lines, in grid order
};

// The journal's text lines of a slip, with the printer's escape sequences: the title of the mode,
// time, shop and serial, staff, supplier, the headings, each printed line, the totals (not in order
// correction), the slip's number and, for an order, the delivery date.
QStringList journalLines(const JournalSlip& slip);

// The texts of the PrintNormal calls: blocks of BlockLines line positions, each non-empty line
// followed by CR LF and the block by one more; the text ends at a block whose first line is empty.
inline constexpr int BlockLines = 150;
QStringList journalBlocks(const QStringList& lines);

// The title line's text of a mode ("＊＊　発注　＊＊", ...).
QString journalTitle(orders::Mode mode);

// The slip as posted: the header, the grid's lines the journal prints (in purchase mode only those
// with a quantity, in order correction only the marked ones) and the serial of the posting.
JournalSlip journalSlipOf(const core::Settings& settings, const procura::PostingHeader& header,
                          const SlipGrid& grid, const procura::PostSlipResult& posted,
                          const QDateTime& postedAt, const QString& businessDay);

} // namespace procura
