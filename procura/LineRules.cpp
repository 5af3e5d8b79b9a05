/*
 * Applies the entry rules of a slip to the grid, one row at a time: cell text is parsed, checked
 * against the limits, and only then are quantity, amount or mark written back. The object holds
 * just the mode, the loaded flag and the options, so what a line currently is, cancelled or
 * received, is read from its cells. The Enter methods and line keys change line amounts but not
 * the totals, so recomputeTotals has to follow them, and markPriceChange comes after a price whose
 * totals passed.
 */
#include "LineRules.h"

namespace procura {

namespace {

using C = SlipGrid::Column;

bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

LineRules::LineRules(orders::Mode mode, bool loadedSlip, LineOptions options)
    : m_mode(mode), m_loaded(loadedSlip), m_options(options) {}

int LineRules::maxLength(int column) {
    switch (column) {
    case C::Quantity:
        return 7; // "-30000" and one digit more, to be refused by the limit
    case C::Price:
        return 11; // a sign and ten digits
    default:
        return 20; // the longest code of the five lookup fields
    }
}

bool LineRules::accepts(int column, const QString& text, QChar c) const {
    // Backspace is tested before the length, otherwise a full cell could not be shortened.
    if (c == u'\b')
        return true;
    if (text.size() >= maxLength(column))
        return false;
    if (c >= u'0' && c <= u'9')
        return true;
    if (isAsciiLetter(c) || c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'/')
        return column == C::Code;
    if (c == u'-') {
        // A price takes "-" in every mode, a quantity only in Purchase.
        if (column == C::Quantity && m_mode != orders::Mode::Purchase)
            return false;
        // Only the last character is looked at, so "1-2" can be typed; number() turns it away at
        // Enter.
        return !text.endsWith(u'-');
    }
    return false;
}

Verdict LineRules::enterQuantity(SlipGrid& grid, int row) const {
    const auto q = number(grid.cell(row, C::Quantity));
    const auto p = number(grid.cell(row, C::Price));
    if (!q || !p)
        return Verdict::inMessageBox(entryErrorMessage(), row);
    if (const Verdict v = quantityWithinLimits(*q, *p, row); !v.ok)
        return v;
    // In Correction the amount is the change against the order: quantity 8 at 100 with 1000
    // outstanding gives -200.
    grid.setNumber(row, C::Amount, lineAmount(m_mode, *q, *p, grid.outstandingAmount(row)));
    if (m_mode == orders::Mode::Correction) {
        // An empty or unreadable outstanding cell counts as 0, so the mark is then judged against
        // 0.
        const qint64 outstanding = number(grid.cell(row, C::Outstanding)).value_or(0);
        grid.setCell(row, C::Mark, quantityMark(*q, outstanding, grid.cell(row, C::Mark)));
    }
    return Verdict::pass();
}

LineRules::PriceEntry LineRules::enterPrice(SlipGrid& grid, int row) const {
    PriceEntry e;
    const auto p = number(grid.cell(row, C::Price));
    const auto q = number(grid.cell(row, C::Quantity));
    if (!q || !p) {
        e.verdict = Verdict::inMessageBox(entryErrorMessage(), row);
        return e;
    }
    // The verdict is stored in the result itself, so a refusal returns with differsFromMaster
    // still false and the amount unwritten.
    if (e.verdict = priceWithinLimits(*q, *p, row); !e.verdict.ok)
        return e;
    // Without goods or a code there is no master price to compare, so differsFromMaster stays
    // false and masterPrice 0.
    if (const auto& g = grid.goods(row); g && grid.hasCode(row)) {
        e.masterPrice = g->price(m_options.priceLevel(m_mode));
        e.differsFromMaster = *p != e.masterPrice;
    }
    grid.setNumber(row, C::Amount, lineAmount(m_mode, *q, *p, grid.outstandingAmount(row)));
    return e;
}

void LineRules::markPriceChange(SlipGrid& grid, int row) const {
    if (!(m_mode == orders::Mode::Correction || (m_mode == orders::Mode::Purchase && m_loaded)))
        return;
    const auto p = number(grid.cell(row, C::Price));
    const auto loaded = grid.loadedPrice(row);
    const QString mark = grid.cell(row, C::Mark);
    // A price that cannot be read, or a row with no loaded price, counts as different.
    const bool differs = !p || !loaded || *p != *loaded;
    // Only an empty mark is filled and only the price mark is removed, so a cancelled, raised or
    // lowered mark survives. Loaded at 500, a price of 480 sets the mark and 500 clears it again.
    if (differs && mark.isEmpty())
        grid.setCell(row, C::Mark, markPriceChanged());
    else if (!differs && mark == markPriceChanged())
        grid.setCell(row, C::Mark, QString());
}

LogEvent LineRules::priceChangeEvent(orders::Mode mode, bool masterWritten, qint64 masterPrice,
                                     const QString& goodsCode, qint64 newPrice) {
    const bool ordering = mode == orders::Mode::Order || mode == orders::Mode::Correction;
    QString title = ordering ? QStringLiteral("発注金額訂正") : QStringLiteral("仕入金額訂正");
    if (masterWritten)
        title += QStringLiteral("/MST");
    // Master 500 changed to 480 in Purchase with the master written gives "仕入金額訂正/MST", "500", the
    // code, "480".
    return {title, QString::number(masterPrice), goodsCode, QString::number(newPrice)};
}

bool LineRules::writePriceChange(core::OperationLog& log, orders::Mode mode, bool masterWritten,
                                 qint64 masterPrice, const QString& goodsCode, qint64 newPrice) {
    const LogEvent e = priceChangeEvent(mode, masterWritten, masterPrice, goodsCode, newPrice);
    return log.writeEvent(e.title, e.detail1, e.detail2, e.detail3);
}

Verdict LineRules::recomputeTotals(SlipGrid& grid) const {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return procura::recomputeTotals(grid);
}

Verdict LineRules::checkLines(const SlipGrid& grid) const {
    return procura::checkLines(m_mode, grid);
}

void LineRules::cancel(SlipGrid& grid, int row) const {
    grid.setCell(row, C::Quantity, QStringLiteral("0"));
    // Same result as lineAmount for quantity 0 in Correction: with 1000 outstanding the line
    // becomes -1000, taking the whole order back.
    grid.setNumber(row, C::Amount, 0 - grid.outstandingAmount(row));
    grid.setCell(row, C::Mark, markCancelled());
}

Verdict LineRules::toggleCancel(SlipGrid& grid, int row) const {
    if (!grid.hasCode(row))
        return Verdict::pass();
    if (grid.cell(row, C::Mark) != markCancelled()) {
        cancel(grid, row);
        return Verdict::pass();
    }
    // Passing the outstanding amount as `less` keeps the amount a change against the order: 10 ×
    // 100 - 1000 is 0, and with the price now 120 it is 200.
    const Verdict v = toOutstanding(grid, row, grid.outstandingAmount(row));
    // The mark is the only sign of a cancelled line, so it goes only once the line is restored;
    // after a refusal the line stays cancelled.
    if (v.ok)
        grid.setCell(row, C::Mark, QString());
    return v;
}

// Calls cancel rather than toggleCancel, so lines already cancelled stay so when this runs again.
Verdict LineRules::cancelAll(SlipGrid& grid) const {
    for (int r = 1; r <= SlipGrid::RowCount; ++r)
        if (!grid.cell(r, C::Outstanding).isEmpty())
            cancel(grid, r);
    return Verdict::pass();
}

Verdict LineRules::toOutstanding(SlipGrid& grid, int row, qint64 less) const {
    const auto q = number(grid.cell(row, C::Outstanding));
    const auto p = number(grid.cell(row, C::Price));
    if (!q || !p)
        return Verdict::inMessageBox(entryErrorMessage(), row);
    // Product and both numbers are checked before the first write, so a refused line keeps its old
    // quantity and amount.
    const auto amount = orders::checkedProduct(*q, *p);
    if (!amount)
        return Verdict::onLine(amountLimitMessage(), row);
    grid.setNumber(row, C::Quantity, *q);
    grid.setNumber(row, C::Amount, *amount - less);
    return Verdict::pass();
}

Verdict LineRules::receiveAll(SlipGrid& grid) const {
    Verdict first;
    for (int r = 1; r <= SlipGrid::RowCount; ++r) {
        if (grid.cell(r, C::Outstanding).isEmpty())
            continue;
        const Verdict v = toOutstanding(grid, r, 0);
        // A refused row does not stop the loop: later rows are still received, and the caller gets
        // the first refusal with its row.
        if (!v.ok && first.ok)
            first = v;
    }
    return first;
}

Verdict LineRules::toggleReceived(SlipGrid& grid, int row) const {
    if (!grid.hasCode(row))
        return Verdict::pass();
    // An empty or unreadable quantity compares unequal to 0, so it is first set to "0"; the next
    // press receives the line.
    if (number(grid.cell(row, C::Quantity)) != 0) {
        grid.setCell(row, C::Quantity, QStringLiteral("0"));
        grid.setCell(row, C::Amount, QStringLiteral("0"));
        return Verdict::pass();
    }
    return toOutstanding(grid, row, 0);
}

bool LineRules::editable(const SlipGrid& grid, int row, int column) const {
    if (row < 1 || row > SlipGrid::RowCount)
        return false;
    // Only the row right below the last line can take a new one.
    if (row > 1 && !grid.hasCode(row - 1))
        return false;
    const bool hasCode = grid.hasCode(row);
    if (m_mode == orders::Mode::Correction || (m_mode == orders::Mode::Purchase && m_loaded)) {
        // Lines of an existing order: their quantity and price only.
        if (m_mode == orders::Mode::Purchase && row > 1 && !hasCode)
            return false;
        return column == SlipGrid::Quantity || (column == SlipGrid::Price && !m_options.priceNoUse);
    }
    // Rows that already have a code accept a new one too, not just the free row below them.
    if (column == SlipGrid::Code)
        return true;
    if (column == SlipGrid::Quantity)
        return hasCode;
    if (column == SlipGrid::Price)
        return hasCode && !m_options.priceNoUse;
    return false;
}

bool LineRules::goodsSearchShown(const SlipGrid& grid, int row) const {
    return editable(grid, row, SlipGrid::Code);
}

CellPos LineRules::afterQuantity(int row) const {
    if (!m_options.priceNoUse)
        return {row, SlipGrid::Price, true};
    // On the last row the cursor stays there instead of leaving the grid.
    const int next = qMin(row + 1, SlipGrid::RowCount);
    const bool ordered = m_mode == orders::Mode::Correction || (m_mode == orders::Mode::Purchase && m_loaded);
    if (ordered)
        return {next, SlipGrid::Quantity, false};
    return {next, SlipGrid::Code, true};
}

CellPos LineRules::afterPrice(const SlipGrid& grid, int row) const {
    const bool ordered = m_mode == orders::Mode::Correction || (m_mode == orders::Mode::Purchase && m_loaded);
    if (ordered)
        return {qMin(row + 1, SlipGrid::RowCount), SlipGrid::Quantity, false};
    const int free = grid.firstRowWithoutCode();
    // Rows count from 1, so a result of 0 is no row and the cursor goes to row 1.
    return {free ? free : 1, SlipGrid::Code, true};
}

} // namespace procura
