/*
 * Tests quantities, prices, amounts and whole slips against the order limits and answers with a
 * Verdict instead of showing anything itself. The single-value checks share one symmetric range
 * test. recomputeTotals also writes to the grid, but only once its sums have passed.
 */
#include "LineChecks.h"

namespace procura {

namespace {

// Both ends are allowed. An empty optional is out of range, so a product that checkedProduct
// yields no value for is refused.
bool within(std::optional<qint64> v, qint64 limit) {
    return v && *v >= -limit && *v <= limit;
}

} // namespace

Verdict quantityWithinLimits(qint64 q, qint64 p, int row) {
    if (!within(q, orders::limits::MaxQuantity))
        return Verdict::onLine(orders::limits::quantityMessage(), row);
    if (!within(orders::checkedProduct(q, p), orders::limits::MaxAmount))
        return Verdict::onLine(orders::limits::amountMessage(), row);
    return Verdict::pass();
}

// The price is tested by itself as well, because at quantity 0 the product is 0 and would let
// through a price of any size.
Verdict priceWithinLimits(qint64 q, qint64 p, int row) {
    if (!within(p, orders::limits::MaxAmount) ||
        !within(orders::checkedProduct(q, p), orders::limits::MaxAmount))
        return Verdict::onLine(orders::limits::amountMessage(), row);
    return Verdict::pass();
}

Verdict totalWithinLimit(qint64 total, bool overflowed) {
    // The flag is needed because a sum that overflowed has wrapped and may look like a small,
    // valid total.
    if (overflowed || !within(total, orders::limits::MaxAmount))
        return Verdict::onLine(orders::limits::totalMessage());
    return Verdict::pass();
}

Verdict recomputeTotals(SlipGrid& grid) {
    using C = SlipGrid::Column;
    qint64 quantity = 0;
    qint64 amount = 0;
    bool overflow = false;
    int rows = 0;
    for (int r = 1; r <= SlipGrid::RowCount && !grid.cell(r, C::Quantity).isEmpty(); ++r) {
        const auto q = orders::cellNumber(grid.cell(r, C::Quantity));
        const auto a = orders::cellNumber(grid.cell(r, C::Amount));
        if (!q || !a)
            return Verdict::inMessageBox(orders::limits::entryErrorMessage(), r);
        // Once overflow is set, later additions are skipped. The sums are then useless, but the
        // flag makes the total check fail before they are stored.
        overflow = overflow || __builtin_add_overflow(quantity, *q, &quantity) ||
                   __builtin_add_overflow(amount, *a, &amount);
        rows = r;
    }
    if (const Verdict v = totalWithinLimit(amount, overflow); !v.ok)
        return v;
    grid.setTotals(quantity, amount, rows);
    return Verdict::pass();
}

Verdict checkLines(orders::Mode mode, const SlipGrid& grid) {
    using C = SlipGrid::Column;
    // The code ends this loop, not the quantity, so a coded row with an empty quantity, where
    // recomputeTotals stops, is still checked here.
    for (int r = 1; r <= SlipGrid::RowCount && grid.hasCode(r); ++r) {
        const QString q = grid.cell(r, C::Quantity);
        const QString p = grid.cell(r, C::Price);
        // A cancelled line of an order correction stands at quantity 0, at price 0 too when it was
        // ordered at 0; it is written like any other cancelled line.
        const bool cancelled =
            mode == orders::Mode::Correction && grid.cell(r, C::Mark) == orders::markCancelled();
        if (!orders::cellNumber(q) || !orders::cellNumber(p) || (!cancelled && q == u"0" && p == u"0"))
            return Verdict::inMessageBox(orders::limits::entryErrorMessage(), r);
    }
    return Verdict::pass();
}

} // namespace procura
