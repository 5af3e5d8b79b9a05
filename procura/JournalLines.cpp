/*
 * Lays out a posted slip as receipt text. journalSlipOf copies the header, settings and wanted
 * grid rows into a JournalSlip, journalLines formats that into lines with escape sequences, and
 * journalBlocks joins the lines into the texts sent to the printer. Column widths are counted in
 * CP932 bytes, so a double-byte character takes two columns. Signs and changes are worked out when
 * the slip is built; the layout only reads them.
 */
#include "JournalLines.h"

#include <core/SecondCode.h>
#include <core/SlipNumber.h>
#include <platform/Cp932.h>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

constexpr int RuleWidth = 40;

QString rule() {
    return QString(RuleWidth, u'-');
}

// Right-aligned in width CP932 bytes, as "%9s" pads a Shift_JIS text; a longer text is kept whole.
QString right(const QString& text, int width) {
    // The max keeps the padding from going negative. "-12" in width 9 gets six blanks.
    return QString(std::max(0, width - plat::cp932::width(text)), u' ') + text;
}
QString left(const QString& text, int width) {
    return text + QString(std::max(0, width - plat::cp932::width(text)), u' ');
}

// The first bytes of text up to width, never through a double-byte character.
QString cutTo(const QString& text, int width) {
    // In width 3, "発注" keeps only "発" (2 bytes); left then fills the column the cut left open.
    return plat::cp932::decode(plat::cp932::encodeCut(text, width));
}

QString fourDigits(qint64 n) {
    return u"%1"_s.arg(n, 4, 10, QChar(u'0'));
}

QString weekday(const QDate& d) {
    static const QString names[] = {u"月"_s, u"火"_s, u"水"_s, u"木"_s, u"金"_s, u"土"_s, u"日"_s};
    // Qt counts Monday as 1 and Sunday as 7, hence the minus one. An invalid date has day 0 and
    // would index before the array.
    return d.isValid() ? names[d.dayOfWeek() - 1] : QString();
}

QString secondCodeHeading(core::SecondCode code) {
    return core::pick(
        code, u"                 ＪＡＮ                 "_s, u"                 ｲﾝｽﾄｱｺｰﾄﾞ              "_s,
        u"                 バーコード             "_s, u"                 型　番                 "_s);
}

// The closing sequence sets the printer back to normal, so the centring does not carry over to
// what follows.
QString centred(const QString& text) {
    return u"\033|cA("_s + text + u")\033|N"_s;
}

QString numberLine(const JournalSlip& s) {
    const core::SlipKind kind = orders::slipKind(s.mode);
    switch (s.mode) {
    case orders::Mode::Order:
        return u"発注番号："_s + core::slipNumber(s.businessDay, kind, s.serial);
    case orders::Mode::Correction:
        return u"元発注番号："_s + s.loadedSlipNumber;
    case orders::Mode::Purchase:
        // A purchase made from a loaded slip keeps that slip's number, put through withKind for
        // the purchase kind; otherwise the number is built from the business day and this
        // posting's serial.
        if (!s.loadedSlipNumber.isEmpty())
            return u"処理番号："_s + core::withKind(s.loadedSlipNumber, kind);
        return u"処理番号："_s + core::slipNumber(s.businessDay, kind, s.serial);
    case orders::Mode::Return:
        return u"処理番号："_s + core::slipNumber(s.businessDay, kind, s.serial);
    }
    return {};
}

// A cell that is not a number counts as 0.
qint64 number(const QString& text) {
    return orders::cellNumber(text).value_or(0);
}

} // namespace

QString journalTitle(orders::Mode mode) {
    switch (mode) {
    case orders::Mode::Order:
        return u"＊＊　発注　＊＊"_s;
    case orders::Mode::Correction:
        return u"＊＊　発注訂正　＊＊"_s;
    case orders::Mode::Purchase:
        return u"＊＊　仕入　＊＊"_s;
    case orders::Mode::Return:
        return u"＊＊　仕入返品　＊＊"_s;
    }
    return {};
}

QStringList journalLines(const JournalSlip& s) {
    QStringList out;
    out << u"\033|N "_s;
    out << u"\033|cA\033|2C"_s + journalTitle(s.mode);
    out << u"\033|N "_s;
    out << u" "_s + s.postedAt.toString(u"yyyy/MM/dd"_s) + u"("_s + weekday(s.postedAt.date()) + u") "_s +
               s.postedAt.toString(u"HH:mm"_s) + u"  店"_s + fourDigits(s.shopCode.toLongLong()) +
               u"   No "_s + fourDigits(s.serial);
    out << u" 担当者 "_s + s.staffCode + u"："_s + s.staffName;
    // Without a supplier the code is empty and converts to 0, so "0000" is printed.
    out << u" 仕入先 "_s + fourDigits(s.supplierCode.toLongLong()) + u"："_s + s.supplierName;
    out << rule();
    out << u" 商品コード      商品名                 "_s;
    const std::optional<core::SecondCode> second = core::secondCodeFor(s.order2ndCode);
    if (second)
        out << secondCodeHeading(*second);
    out << u"            数         単価       金額  "_s;
    out << rule();
    for (const JournalLine& l : s.lines) {
        // The goods code is split 3-6-3: "123456789012" prints as "123-456789-012". Parts missing
        // from a shorter code are filled with blanks, so the name stays in its column.
        out << u" "_s + right(l.goodsCode.mid(0, 3), 3) + u"-"_s + right(l.goodsCode.mid(3, 6), 6) + u"-"_s +
                   right(l.goodsCode.mid(9, 3), 3) + u"  "_s + left(cutTo(l.name, 20), 20);
        if (second)
            out << u"                 "_s + left(l.secondCode, 20);
        const QString mark = number(l.quantity) < 0 ? u"返"_s : QString();
        // The widths 5 + 9 + 5 + 8 + 1 + 10 + 2 add up to 40, the length of the rule. A longer
        // value is not cut and pushes the rest to the right.
        out << u"     "_s + right(l.quantity, 9) + u"     "_s + right(l.price, 8) + u" "_s +
                   right(l.amount, 10) + right(mark, 2);
    }
    out << rule();
    // In a correction the lines carry changes while the totals are those of the whole grid, so the
    // two would not agree.
    if (s.mode != orders::Mode::Correction)
        out << u" 合計      "_s + right(QString::number(s.totalQuantity), 8) + u"点  "_s +
                   right(QString::number(s.totalAmount), 15);
    // A single blank, not an empty string: journalBlocks drops empty lines, and the spacing would
    // be lost.
    out << u" "_s;
    out << centred(numberLine(s));
    if (s.mode == orders::Mode::Order && !s.deliveryDate.isEmpty())
        out << centred(u"納入日："_s + s.deliveryDate);
    return out;
}

QStringList journalBlocks(const QStringList& lines) {
    QStringList blocks;
    // 320 lines give blocks of 150, 150 and 20. An empty line inside a block adds no text but
    // still uses up one of its positions.
    for (qsizetype start = 0; start < lines.size() && !lines[start].isEmpty(); start += BlockLines) {
        QString text;
        for (qsizetype i = start; i < start + BlockLines && i < lines.size(); ++i) {
            if (!lines[i].isEmpty())
                text += lines[i] + u"\r\n"_s;
        }
        blocks << text + u"\r\n"_s;
    }
    return blocks;
}

JournalSlip journalSlipOf(const core::Settings& settings, const procura::PostingHeader& header,
                          const SlipGrid& grid, const procura::PostSlipResult& posted,
                          const QDateTime& postedAt, const QString& businessDay) {
    JournalSlip s;
    s.mode = header.mode;
    s.postedAt = postedAt;
    s.shopCode = settings.shopCode;
    s.serial = posted.serial;
    if (header.staff) {
        s.staffCode = header.staff->codeText();
        s.staffName = header.staff->name;
    }
    if (header.supplier) {
        s.supplierCode = header.supplier->codeText();
        s.supplierName = header.supplier->name;
    }
    s.businessDay = businessDay;
    if (header.loaded)
        s.loadedSlipNumber = header.loadedSlipNumber;
    if (header.mode == orders::Mode::Order && !settings.on(settings.deliveryDayOff) &&
        header.deliveryDate.isValid())
        s.deliveryDate = header.deliveryDate.toString(u"yyyy/MM/dd"_s);
    s.order2ndCode = settings.order2ndCode;
    // Read from the grid, not summed over the lines kept below, so the grid's totals must be up to
    // date by now.
    s.totalQuantity = grid.totalQuantity();
    s.totalAmount = grid.totalAmount();

    // The second code is what the row shows beside the goods code.
    const int secondColumn = grid.stocking() ? SlipGrid::Code : SlipGrid::Second;
    for (int row = 1; row <= grid.lineCount(); ++row) {
        const QString q = grid.cell(row, SlipGrid::Quantity);
        if (header.mode == orders::Mode::Purchase && number(q) == 0)
            continue;
        if (header.mode == orders::Mode::Correction && grid.cell(row, SlipGrid::Mark).isEmpty())
            continue;
        JournalLine l;
        l.goodsCode = grid.goodsCode(row);
        l.name = grid.cell(row, SlipGrid::Name);
        l.secondCode = grid.cell(row, secondColumn);
        l.price = grid.cell(row, SlipGrid::Price);
        l.amount = grid.cell(row, SlipGrid::Amount);
        switch (header.mode) {
        case orders::Mode::Return:
            l.quantity = u"-"_s + q;
            break;
        case orders::Mode::Correction: {
            // Quantity 3 with 5 outstanding gives a change of -2, and at price 100 an amount of
            // -200 in place of the grid's. The negative quantity later gets the return mark in
            // journalLines.
            const qint64 change = number(q) - number(grid.cell(row, SlipGrid::Outstanding));
            l.quantity = QString::number(change);
            l.amount = QString::number(change * number(l.price));
            break;
        }
        default:
            l.quantity = q;
            break;
        }
        s.lines << l;
    }
    return s;
}

} // namespace procura
