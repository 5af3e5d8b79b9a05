#include "LineRules.h"

namespace procura {

namespace {

using C = SlipGrid::Column;

// q × p, or std::nullopt when the product does not fit in 64 bits.
std::optional<qint64> product(qint64 a, qint64 b) {
    qint64 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return std::nullopt;
    return r;
}

bool within(std::optional<qint64> v, qint64 limit) {
    return v && *v >= -limit && *v <= limit;
}

bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

LineRules::LineRules(Mode mode, bool loadedSlip, LineOptions options)
    : m_mode(mode), m_loaded(loadedSlip), m_options(options) {}

std::optional<qint64> LineRules::number(const QString& text) {
    qsizetype i = 0;
    if (text.startsWith(u'-'))
        i = 1;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < u'0' || text[k] > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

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
    if (c == u'\b')
        return true;
    if (text.size() >= maxLength(column))
        return false;
    if (c >= u'0' && c <= u'9')
        return true;
    if (isAsciiLetter(c) || c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'/')
        return column == C::Code;
    if (c == u'-') {
        if (column == C::Quantity && m_mode != Mode::Purchase)
            return false;
        return !text.endsWith(u'-');
    }
    return false;
}

qint64 LineRules::lineAmount(Mode mode, qint64 quantity, qint64 price, qint64 outstandingAmount) {
    const qint64 amount = quantity * price;
    switch (mode) {
    case Mode::Return:
        return -amount;
    case Mode::Correction:
        return amount - outstandingAmount;
    default:
        return amount;
    }
}

QString LineRules::quantityMark(qint64 quantity, qint64 outstanding, const QString& current) {
    if (quantity == outstanding)
        return current == markPriceChanged() ? current : QString();
    if (quantity == 0)
        return markCancelled();
    return quantity < outstanding ? markLowered() : markRaised();
}

Verdict LineRules::enterQuantity(SlipGrid& grid, int row) const {
    const auto q = number(grid.cell(row, C::Quantity));
    const auto p = number(grid.cell(row, C::Price));
    if (!q || !p)
        return Verdict::inMessageBox(entryErrorMessage(), row);
    if (!within(q, MaxQuantity))
        return Verdict::onLine(quantityLimitMessage(), row);
    if (!within(product(*q, *p), MaxAmount))
        return Verdict::onLine(amountLimitMessage(), row);
    grid.setNumber(row, C::Amount, lineAmount(m_mode, *q, *p, grid.outstandingAmount(row)));
    if (m_mode == Mode::Correction) {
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
    if (!within(p, MaxAmount) || !within(product(*q, *p), MaxAmount)) {
        e.verdict = Verdict::onLine(amountLimitMessage(), row);
        return e;
    }
    if (const auto& g = grid.goods(row); g && grid.hasCode(row)) {
        e.masterPrice = g->price(m_options.priceLevel(m_mode));
        e.differsFromMaster = *p != e.masterPrice;
    }
    grid.setNumber(row, C::Amount, lineAmount(m_mode, *q, *p, grid.outstandingAmount(row)));
    return e;
}

void LineRules::markPriceChange(SlipGrid& grid, int row) const {
    if (!(m_mode == Mode::Correction || (m_mode == Mode::Purchase && m_loaded)))
        return;
    const auto p = number(grid.cell(row, C::Price));
    const auto loaded = grid.loadedPrice(row);
    const QString mark = grid.cell(row, C::Mark);
    const bool differs = !p || !loaded || *p != *loaded;
    if (differs && mark.isEmpty())
        grid.setCell(row, C::Mark, markPriceChanged());
    else if (!differs && mark == markPriceChanged())
        grid.setCell(row, C::Mark, QString());
}

LogEvent LineRules::priceChangeEvent(Mode mode, bool masterWritten, qint64 masterPrice,
                                     const QString& goodsCode, qint64 newPrice) {
    const bool ordering = mode == Mode::Order || mode == Mode::Correction;
    QString title = ordering ? QStringLiteral("発注金額訂正") : QStringLiteral("仕入金額訂正");
    if (masterWritten)
        title += QStringLiteral("/MST");
    return {title, QString::number(masterPrice), goodsCode, QString::number(newPrice)};
}

bool LineRules::writePriceChange(core::OperationLog& log, Mode mode, bool masterWritten, qint64 masterPrice,
                                 const QString& goodsCode, qint64 newPrice) {
    const LogEvent e = priceChangeEvent(mode, masterWritten, masterPrice, goodsCode, newPrice);
    return log.writeEvent(e.title, e.detail1, e.detail2, e.detail3);
}

Verdict LineRules::recomputeTotals(SlipGrid& grid) const {
    qint64 quantity = 0;
    qint64 amount = 0;
    bool overflow = false;
    int rows = 0;
    for (int r = 1; r <= SlipGrid::RowCount && !grid.cell(r, C::Quantity).isEmpty(); ++r) {
        const auto q = number(grid.cell(r, C::Quantity));
        const auto a = number(grid.cell(r, C::Amount));
        if (!q || !a)
            return Verdict::inMessageBox(entryErrorMessage(), r);
        overflow = overflow || __builtin_add_overflow(quantity, *q, &quantity) ||
                   __builtin_add_overflow(amount, *a, &amount);
        rows = r;
    }
    if (overflow || !within(amount, MaxAmount))
        return Verdict::onLine(totalLimitMessage());
    grid.setTotals(quantity, amount, rows);
    return Verdict::pass();
}

Verdict LineRules::checkLines(const SlipGrid& grid) const {
    for (int r = 1; r <= SlipGrid::RowCount && grid.hasCode(r); ++r) {
        const QString q = grid.cell(r, C::Quantity);
        const QString p = grid.cell(r, C::Price);
        // A cancelled line of an order correction stands at quantity 0, at price 0 too when it was
        // ordered at 0; it is written like any other cancelled line.
        const bool cancelled = m_mode == Mode::Correction && grid.cell(r, C::Mark) == markCancelled();
        if (!number(q) || !number(p) || (!cancelled && q == u"0" && p == u"0"))
            return Verdict::inMessageBox(entryErrorMessage(), r);
    }
    return Verdict::pass();
}

void LineRules::cancel(SlipGrid& grid, int row) const {
    grid.setCell(row, C::Quantity, QStringLiteral("0"));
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
    const Verdict v = toOutstanding(grid, row, grid.outstandingAmount(row));
    if (v.ok)
        grid.setCell(row, C::Mark, QString());
    return v;
}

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
    const auto amount = product(*q, *p);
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
        if (!v.ok && first.ok)
            first = v;
    }
    return first;
}

Verdict LineRules::toggleReceived(SlipGrid& grid, int row) const {
    if (!grid.hasCode(row))
        return Verdict::pass();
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
    if (m_mode == Mode::Correction || (m_mode == Mode::Purchase && m_loaded)) {
        // Lines of an existing order: their quantity and price only.
        if (m_mode == Mode::Purchase && row > 1 && !hasCode)
            return false;
        return column == SlipGrid::Quantity || (column == SlipGrid::Price && !m_options.priceNoUse);
    }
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
    const int next = qMin(row + 1, SlipGrid::RowCount);
    const bool ordered = m_mode == Mode::Correction || (m_mode == Mode::Purchase && m_loaded);
    if (ordered)
        return {next, SlipGrid::Quantity, false};
    return {next, SlipGrid::Code, true};
}

CellPos LineRules::afterPrice(const SlipGrid& grid, int row) const {
    const bool ordered = m_mode == Mode::Correction || (m_mode == Mode::Purchase && m_loaded);
    if (ordered)
        return {qMin(row + 1, SlipGrid::RowCount), SlipGrid::Quantity, false};
    const int free = grid.firstRowWithoutCode();
    return {free ? free : 1, SlipGrid::Code, true};
}

} // namespace procura
