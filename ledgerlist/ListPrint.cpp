/*
 * Lays a filled grid out as pages of text, each piece placed by print line and column.
 * PagePrinter::run writes a page header, then sends each body row to the printer of its view and
 * moves down one line after it. Row printers add only the extra lines they need, and all of them
 * share m_line and the last page in m_pages. A new page begins when the lines run out or, in the
 * supplier view, when the supplier changes.
 */
#include "ListPrint.h"

using namespace Qt::StringLiterals;

namespace ledgerlist {

namespace {

const QString doubleRule = QString(RuleLength, QLatin1Char('='));
const QString singleRule = QString(RuleLength, QLatin1Char('-'));

// firstBodyRow is the grid row where the run starts, firstLine the print line just under the page
// header. The supplier view starts at row 3: rows 0 and 1 are headings, and row 2, the first
// supplier heading, is printed by the page header.
struct ViewGeometry {
    int firstBodyRow;
    int firstLine;
};

ViewGeometry geometryOf(ViewKind v) {
    switch (v) {
    case ViewKind::Supplier:
        return {3, 8};
    case ViewKind::Slip:
        return {2, 9};
    case ViewKind::Goods:
        return {1, 8};
    }
    return {1, 8};
}

// The print run over the grid: the current page and print line.
class PagePrinter {
public:
    PagePrinter(const ListGrid& g, const PrintHeader& h)
        : m_grid(g), m_header(h), m_geo(geometryOf(g.view)) {}

    std::vector<PrintPage> run();

private:
    // Writes on the current line without moving it. A page must exist already, so pageHeader has
    // to come first.
    void text(int column, const QString& t, bool bold = false, bool underline = false) {
        m_pages.back().texts.push_back({m_line, column, t, false, bold, underline});
    }
    void textAt(int line, int column, const QString& t, bool bold = false, bool underline = false) {
        m_pages.back().texts.push_back({line, column, t, false, bold, underline});
    }
    void rule(const QString& r) {
        text(2, r);
        ++m_line;
    }
    void plainRow(const GridRow& r) {
        // Figures come padded to a fixed width, so a fixed start column lines up their right
        // edges: a quantity of 7 characters from column 92 ends at 98.
        static const int columns[] = {2, 24, 68, 92, 109, 126};
        for (int c = 0; c < 6; ++c)
            if (!r.cells[size_t(c)].isEmpty())
                text(columns[c], r.cells[size_t(c)]);
    }
    void totals(const GridRow& r, bool bold) {
        text(92, r.cells[3], bold);
        if (!r.cells[4].isEmpty())
            text(109, r.cells[4], bold);
        text(126, r.cells[5], bold);
    }
    // A single rule, then "　伝票合計" and the totals.
    void slipTotal(const GridRow& r) {
        rule(singleRule);
        text(2, u"　伝票合計"_s);
        totals(r, false);
    }
    // A double rule, the label and totals in bold, a double rule under them.
    void boldTotal(const GridRow& r, const QString& label) {
        rule(doubleRule);
        text(2, label, true);
        totals(r, true);
        ++m_line;
        text(2, doubleRule);
    }
    void pageHeader();
    void supplierRow(size_t& i);
    void slipRow(const GridRow& r);
    // Whether a row from index i on prints anything.
    bool printsFrom(size_t i) const;
    bool prints(const GridRow& r) const;

    // Held by reference, so the grid and the header must outlive the printer.
    const ListGrid& m_grid;
    const PrintHeader& m_header;
    ViewGeometry m_geo;
    std::vector<PrintPage> m_pages;
    int m_pageNumber = 0;
    int m_line = 0;
    QString m_supplier; // supplier view: the current supplier's heading text
};

bool PagePrinter::prints(const GridRow& r) const {
    switch (m_grid.view) {
    case ViewKind::Goods:
        return true;
    case ViewKind::Supplier:
        // The grand total across suppliers is not printed, since each supplier has pages of its
        // own.
        return !r.cells[0].isEmpty() && r.kind != RowKind::GrandTotal;
    case ViewKind::Slip:
        return !r.cells[0].isEmpty() && r.kind != RowKind::Heading;
    }
    return false;
}

// Looks ahead so that a full page is not followed by one with a header and no rows, for instance
// when just the supplier view's grand total is left.
bool PagePrinter::printsFrom(size_t i) const {
    for (; i < m_grid.rows.size(); ++i)
        if (prints(m_grid.rows[i]))
            return true;
    return false;
}

// Leaves m_line alone, so every caller sets it afterwards. The number goes up before use, which is
// why resetting it to 0 yields page 1. In the supplier view m_supplier must already name the
// supplier of the new page.
void PagePrinter::pageHeader() {
    ++m_pageNumber;
    m_pages.push_back({m_pageNumber, {}});
    m_pages.back().texts.push_back(
        {0, 0, u"＊＊＊　"_s + kindName(m_header.kind) + u"リスト　＊＊＊"_s, true});
    const ConditionTexts& c = m_header.conditions;
    textAt(3, 106, u"印刷日時："_s + printTimeText(m_header.printedAt));
    textAt(4, 135, u"Page."_s + QString::number(m_pageNumber));
    textAt(4, 2, u"日付範囲：["_s + c.dateS + u"～"_s + c.dateE + u"]"_s);
    const QString slips = u"伝票範囲：["_s + c.hatsuS + u"～"_s + c.hatsuE + u"]"_s;
    if (m_grid.view == ViewKind::Supplier) {
        textAt(3, 2, m_supplier, true, true);
    } else {
        textAt(4, 45, u"仕入先範囲：["_s + c.shireS + u"～"_s + c.shireE + u"]"_s);
    }
    textAt(4, 80, slips);
    textAt(5, 2, doubleRule);
    if (m_grid.view == ViewKind::Slip) {
        textAt(6, 2, u"伝票番号"_s);
        textAt(6, 50, u"仕入先名"_s);
        textAt(7, 2, u"商品コード"_s);
        textAt(7, 24, u"商品名"_s);
        textAt(7, 68, u"第２コード"_s);
        textAt(7, 92, u"数　量"_s);
        textAt(7, 116, u"単　価"_s);
        textAt(7, 135, u"金　額"_s);
        textAt(8, 2, doubleRule);
        return;
    }
    // Taking the captions from the grid gives 発注残 its own column names. The slip view has returned
    // by now with fixed ones.
    const GridRow& headings = m_grid.rows[m_grid.view == ViewKind::Supplier ? 1 : 0];
    textAt(6, 2, u"商品コード"_s);
    textAt(6, 24, u"商品名"_s);
    textAt(6, 68, u"第２コード"_s);
    textAt(6, 92, headings.cells[3]);
    textAt(6, 116, headings.cells[4]);
    textAt(6, 135, headings.cells[5]);
    textAt(7, 2, doubleRule);
}

// The index is a reference because a supplier total also consumes the heading row after it.
void PagePrinter::supplierRow(size_t& i) {
    const GridRow& r = m_grid.rows[i];
    switch (r.kind) {
    case RowKind::SlipHeading:
        // On the first body line the header's double rule is directly above, so no further rule is
        // drawn.
        if (m_line != m_geo.firstLine)
            rule(singleRule);
        text(2, r.cells[0] + u"："_s + r.cells[1], true);
        return;
    case RowKind::SlipTotal:
        slipTotal(r);
        return;
    case RowKind::SupplierTotal: {
        boldTotal(r, u"　総合計"_s);
        // The next supplier starts on a page of its own, numbered from 1.
        const size_t next = i + 1;
        if (next < m_grid.rows.size() && m_grid.rows[next].kind == RowKind::SupplierHeading) {
            i = next;
            const GridRow& h = m_grid.rows[next];
            m_supplier = h.cells[0] + u"  "_s + h.cells[1];
            m_pageNumber = 0;
            pageHeader();
            m_line = 7;
        }
        return;
    }
    default:
        if (prints(r))
            plainRow(r);
        return;
    }
}

void PagePrinter::slipRow(const GridRow& r) {
    switch (r.kind) {
    case RowKind::SlipHeading:
        if (m_line != m_geo.firstLine)
            rule(singleRule);
        text(2, u"伝票番号："_s + r.cells[0], true);
        text(30, r.cells[2], true);
        text(50, r.cells[1], true);
        return;
    case RowKind::SlipTotal:
        slipTotal(r);
        return;
    case RowKind::OrderSlipTotal:
    case RowKind::GrandTotal:
        boldTotal(r, r.kind == RowKind::GrandTotal ? u"　総合計"_s : u"　発注伝票合計"_s);
        return;
    default:
        if (prints(r))
            plainRow(r);
        return;
    }
}

std::vector<PrintPage> PagePrinter::run() {
    // Row 2 exists only when the list has data; otherwise the supplier line stays blank and the
    // result is a single page with its header.
    if (m_grid.view == ViewKind::Supplier && m_grid.rows.size() > 2)
        m_supplier = m_grid.rows[2].cells[0] + u"  "_s + m_grid.rows[2].cells[1];
    pageHeader();
    m_line = m_geo.firstLine;
    for (size_t i = size_t(m_geo.firstBodyRow); i < m_grid.rows.size(); ++i) {
        switch (m_grid.view) {
        case ViewKind::Supplier:
            supplierRow(i);
            break;
        case ViewKind::Slip:
            slipRow(m_grid.rows[i]);
            break;
        case ViewKind::Goods:
            plainRow(m_grid.rows[i]);
            break;
        }
        // Checked after the row is written, so a block of several lines is never split: a bold
        // total starting on line PrintPageLines - 1 still puts its closing rule on PrintPageLines
        // + 1.
        if (m_line >= PrintPageLines && printsFrom(i + 1)) {
            pageHeader();
            // The increment below brings this to firstLine.
            m_line = m_geo.firstLine - 1;
        }
        ++m_line;
    }
    return m_pages;
}

} // namespace

// t must hold a valid date: dayOfWeek() runs from 1 for Monday to 7 for Sunday and is 0 for an
// invalid date, which would index before the array.
QString printTimeText(const QDateTime& t) {
    static const char16_t* days[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    const QDate d = t.date();
    return d.toString(u"yyyy'年'MM'月'dd'日('"_s) + QString::fromUtf16(days[d.dayOfWeek() - 1]) + u") "_s +
           t.time().toString(u"hh'時'mm'分'"_s);
}

std::vector<PrintPage> listPages(const ListGrid& grid, const PrintHeader& header) {
    return PagePrinter(grid, header).run();
}

} // namespace ledgerlist
