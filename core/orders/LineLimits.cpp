#include "LineLimits.h"

using namespace Qt::StringLiterals;

namespace orders {

namespace {

bool within(std::optional<qint64> v, qint64 limit) {
    return v && *v >= -limit && *v <= limit;
}

} // namespace

namespace limits {

QString quantityMessage() {
    return u"数量は３００００までです"_s;
}
QString amountMessage() {
    return u"処理限度額オーバーです  F10実行は押さないでください"_s;
}
QString totalMessage() {
    return u"処理限度金額オーバー  F10実行は押さないでください"_s;
}
QString entryErrorMessage() {
    return u"入力に誤りがあります"_s;
}

} // namespace limits

QString markCancelled() {
    return u"取消"_s;
}
QString markRaised() {
    return u"増"_s;
}
QString markLowered() {
    return u"減"_s;
}
QString markPriceChanged() {
    return u"金変"_s;
}

std::optional<qint64> checkedProduct(qint64 q, qint64 p) {
    qint64 r = 0;
    if (__builtin_mul_overflow(q, p, &r))
        return std::nullopt;
    return r;
}

std::optional<qint64> cellNumber(const QString& text) {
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

qint64 lineAmount(Mode mode, qint64 quantity, qint64 price, qint64 outstandingAmount) {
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

QString quantityMark(qint64 quantity, qint64 outstanding, const QString& current) {
    if (quantity == outstanding)
        return current == markPriceChanged() ? current : QString();
    if (quantity == 0)
        return markCancelled();
    return quantity < outstanding ? markLowered() : markRaised();
}

Verdict quantityWithinLimits(qint64 q, qint64 p, int row) {
    if (!within(q, limits::MaxQuantity))
        return Verdict::onLine(limits::quantityMessage(), row);
    if (!within(checkedProduct(q, p), limits::MaxAmount))
        return Verdict::onLine(limits::amountMessage(), row);
    return Verdict::pass();
}

Verdict priceWithinLimits(qint64 q, qint64 p, int row) {
    if (!within(p, limits::MaxAmount) || !within(checkedProduct(q, p), limits::MaxAmount))
        return Verdict::onLine(limits::amountMessage(), row);
    return Verdict::pass();
}

Verdict totalWithinLimit(qint64 total, bool overflowed) {
    if (overflowed || !within(total, limits::MaxAmount))
        return Verdict::onLine(limits::totalMessage());
    return Verdict::pass();
}

Verdict recomputeTotals(SlipGrid& grid) {
    using C = SlipGrid::Column;
    qint64 quantity = 0;
    qint64 amount = 0;
    bool overflow = false;
    int rows = 0;
    for (int r = 1; r <= SlipGrid::RowCount && !grid.cell(r, C::Quantity).isEmpty(); ++r) {
        const auto q = cellNumber(grid.cell(r, C::Quantity));
        const auto a = cellNumber(grid.cell(r, C::Amount));
        if (!q || !a)
            return Verdict::inMessageBox(limits::entryErrorMessage(), r);
        overflow = overflow || __builtin_add_overflow(quantity, *q, &quantity) ||
                   __builtin_add_overflow(amount, *a, &amount);
        rows = r;
    }
    if (const Verdict v = totalWithinLimit(amount, overflow); !v.ok)
        return v;
    grid.setTotals(quantity, amount, rows);
    return Verdict::pass();
}

Verdict checkLines(Mode mode, const SlipGrid& grid) {
    using C = SlipGrid::Column;
    for (int r = 1; r <= SlipGrid::RowCount && grid.hasCode(r); ++r) {
        const QString q = grid.cell(r, C::Quantity);
        const QString p = grid.cell(r, C::Price);
        // A cancelled line of an order correction stands at quantity 0, at price 0 too when it was
        // ordered at 0; it is written like any other cancelled line.
        const bool cancelled = mode == Mode::Correction && grid.cell(r, C::Mark) == markCancelled();
        if (!cellNumber(q) || !cellNumber(p) || (!cancelled && q == u"0" && p == u"0"))
            return Verdict::inMessageBox(limits::entryErrorMessage(), r);
    }
    return Verdict::pass();
}

} // namespace orders
