/*
 * Keeps the lines of a slip as text cells with a goods record per row, and remembers which rows
 * need repainting. Rows count from 1 while the vectors and loaded lists count from 0, so each
 * access takes one off. Edits to cells widen one span of changed rows, which takeChangedRows()
 * hands over and resets. Removing a row must shift the cells, the goods records and both loaded
 * lists together, or a row would be paired with another line's price.
 */
#include "SlipGrid.h"

#include <algorithm>
#include <utility>

namespace procura {

namespace {

// goods() returns a reference, so a row outside the grid needs an empty record that outlives the
// call.
const std::optional<orders::GoodsInfo> noGoods;

QString dayText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

std::optional<qint64> number(const QString& text) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

SlipGrid::SlipGrid(bool stocking) : m_stocking(stocking), m_cells(RowCount), m_goods(RowCount) {}

QString SlipGrid::cell(int row, int column) const {
    if (!valid(row) || column < 0 || column >= ColumnCount)
        return {};
    return m_cells[size_t(row - 1)][size_t(column)];
}

void SlipGrid::setCell(int row, int column, const QString& text) {
    if (!valid(row) || column < 0 || column >= ColumnCount)
        return;
    QString& cell = m_cells[size_t(row - 1)][size_t(column)];
    // Writing the same text again must not widen the span to repaint.
    if (cell == text)
        return;
    cell = text;
    changed(row, row);
}

const std::optional<orders::GoodsInfo>& SlipGrid::goods(int row) const {
    return valid(row) ? m_goods[size_t(row - 1)] : noGoods;
}

// The record is not a cell, so setting it marks no row as changed.
void SlipGrid::setGoods(int row, std::optional<orders::GoodsInfo> goods) {
    if (valid(row))
        m_goods[size_t(row - 1)] = std::move(goods);
}

int SlipGrid::firstRowWithoutCode() const {
    for (int r = 1; r <= RowCount; ++r)
        if (!hasCode(r))
            return r;
    return 0;
}

int SlipGrid::rowWithGoods(const QString& code, int exceptRow) const {
    // An empty code would otherwise match the first row without one.
    if (code.isEmpty())
        return 0;
    for (int r = 1; r <= RowCount; ++r)
        if (r != exceptRow && goodsCode(r) == code)
            return r;
    return 0;
}

// Stops at the first gap: codes in rows 1, 2 and 4 give 2.
int SlipGrid::lineCount() const {
    int n = 0;
    while (n < RowCount && hasCode(n + 1))
        ++n;
    return n;
}

void SlipGrid::clearRow(int row) {
    if (!valid(row))
        return;
    m_cells[size_t(row - 1)] = {};
    m_goods[size_t(row - 1)].reset();
    changed(row, row);
}

void SlipGrid::removeRow(int row) {
    if (!valid(row))
        return;
    // The rows below move up: each of them down to the last one with text shows another line.
    changed(row, std::max(row, lastUsedRow()));
    const auto at = size_t(row - 1);
    // The span had to be taken before this: with rows 1 to 5 filled and row 2 removed it is 2 to
    // 5, but afterwards the last used row is 4 and the emptied row 5 would keep its old picture.
    // The row appended below keeps the count at RowCount.
    m_cells.erase(m_cells.begin() + qsizetype(at));
    m_cells.emplace_back();
    m_goods.erase(m_goods.begin() + qsizetype(at));
    m_goods.emplace_back();
    // The loaded lists can be shorter than the grid; a row beyond their end has no item to remove.
    if (qsizetype(at) < m_loadedPrices.size())
        m_loadedPrices.removeAt(qsizetype(at));
    if (qsizetype(at) < m_outstandingAmounts.size())
        m_outstandingAmounts.removeAt(qsizetype(at));
    for (int r = 1; r <= RowCount; ++r)
        if (hasCode(r))
            setNumber(r, No, r);
}

void SlipGrid::clear() {
    // Marked while the text is still there; an already empty grid marks nothing.
    if (const int last = lastUsedRow())
        changed(1, last);
    for (auto& row : m_cells)
        row = {};
    for (auto& g : m_goods)
        g.reset();
    m_loadedPrices.clear();
    m_outstandingAmounts.clear();
    setTotals(0, 0, 0);
}

std::optional<qint64> SlipGrid::loadedPrice(int row) const {
    if (row < 1 || row > m_loadedPrices.size())
        return std::nullopt;
    return number(m_loadedPrices[row - 1]);
}

qint64 SlipGrid::outstandingAmount(int row) const {
    if (row < 1 || row > m_outstandingAmounts.size())
        return 0;
    return number(m_outstandingAmounts[row - 1]).value_or(0);
}

void SlipGrid::setTotals(qint64 quantity, qint64 amount, int rows) {
    m_totalQuantity = quantity;
    m_totalAmount = amount;
    m_filledRows = rows;
}

SlipGrid::RowSpan SlipGrid::takeChangedRows() {
    return std::exchange(m_changed, RowSpan{});
}

void SlipGrid::changed(int first, int last) {
    // An empty span is replaced, not widened, because the minimum with its first row 0 would stay
    // 0 and still mean empty. Changes in rows 3 and 7 give 3 to 7, with the untouched rows
    // between.
    if (m_changed.empty()) {
        m_changed = {first, last};
        return;
    }
    m_changed.first = std::min(m_changed.first, first);
    m_changed.last = std::max(m_changed.last, last);
}

int SlipGrid::lastUsedRow() const {
    for (int r = RowCount; r >= 1; --r)
        for (const QString& cell : m_cells[size_t(r - 1)])
            if (!cell.isEmpty())
                return r;
    return 0;
}

orders::GoodsDetail SlipGrid::detail(int row, int priceLevel) const {
    orders::GoodsDetail d;
    const std::optional<orders::GoodsInfo>& g = goods(row);
    // A code typed for a goods that has no record gives an empty panel.
    if (!hasCode(row) || !g)
        return d;
    d.jan = g->jan;
    d.instore = g->instore;
    d.barcode = g->barcode;
    if (m_stocking)
        d.goodsCode = g->code;
    d.model = g->model2.isEmpty() ? g->model1 : g->model1 + u'-' + g->model2;
    d.nameSub = g->nameSub;
    d.registered = dayText(g->registered);
    d.released = dayText(g->released);
    if (g->priceSetAt.isValid())
        d.priceSet = g->priceSetAt.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")).left(10);
    d.capacity = g->capacity;
    d.masterPrice = QString::number(g->price(priceLevel));
    return d;
}

} // namespace procura
