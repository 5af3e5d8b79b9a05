/*
 * Builds the display grid of each list view from the query's result rows. fillView picks the
 * filler by grouping. The supplier and slip views walk the rows once and compare each with the one
 * before: a changed key closes the open block with a total row, adds its sums to the next level up
 * and opens a new block. The rows must therefore arrive sorted by those keys. The goods view has
 * no blocks and turns each result row into one line.
 */
#include "ListFill.h"

using namespace Qt::StringLiterals;

namespace ledgerlist {

namespace {

const QString total = u"合計"_s;

std::array<QString, 6> lineHeadings(ListKind kind) {
    if (kind == ListKind::Outstanding)
        return {u"商品コード"_s, u"商品名"_s, u"第２コード"_s, u"発注数"_s, u"仕入数"_s, u"発注残"_s};
    return {u"商品コード"_s, u"商品名"_s, u"第２コード"_s, u"数量"_s, u"単価"_s, u"金額"_s};
}

// The barcode is empty where the statement carries none.
QString secondCodeOf(const ListRow& r, const ListSettings& s) {
    const std::optional<core::SecondCode> second = s.secondCode();
    return second ? core::pick(*second, r.jan, r.instore, r.barcode, r.model1) : QString();
}

bool isPurchase(ListKind k) {
    return k == ListKind::Purchase || k == ListKind::PurchaseReturn;
}

// Running sums of one total level. For 発注残, amount holds the open quantity instead of money,
// because column 5 shows that figure.
struct Sums {
    qint64 quantity = 0, amount = 0;
    void add(const Sums& o) {
        quantity += o.quantity;
        amount += o.amount;
    }
};

// Column 4 stays empty in every total row, since adding up unit prices, or showing only part of
// the received figures, is not wanted by the layout that prints it.
GridRow totalRow(RowKind kind, const QString& c0, const QString& c1, const QString& c2, const Sums& s) {
    GridRow r{kind, {c0, c1, c2, quantityText(s.quantity), QString(), amountText(s.amount)}};
    return r;
}

// A line row and what it adds to the slip totals.
GridRow lineRow(const ListRow& r, ListKind kind, const ListSettings& s, Sums& slip) {
    GridRow g{RowKind::Line, {r.goodsCode, r.name, secondCodeOf(r, s), {}, {}, {}}};
    if (kind == ListKind::Outstanding) {
        // Ordered 10 with 4 received leaves 6; more received than ordered gives a negative figure,
        // which lowers the totals.
        const qint64 open = r.ordered - r.totalReceived;
        g.cells[3] = quantityText(r.ordered);
        g.cells[4] = amountText(r.totalReceived);
        g.cells[5] = amountText(open);
        slip.quantity += r.ordered;
        slip.amount += open;
    } else if (isPurchase(kind)) {
        g.cells[3] = quantityText(r.received);
        g.cells[4] = amountText(r.unitPrice);
        g.cells[5] = amountText(r.receivedAmount);
        slip.quantity += r.received;
        slip.amount += r.receivedAmount;
    } else {
        g.cells[3] = quantityText(r.ordered);
        g.cells[4] = amountText(r.unitPrice);
        g.cells[5] = amountText(r.orderAmount);
        slip.quantity += r.ordered;
        slip.amount += r.orderAmount;
    }
    return g;
}

// Unit price of a goods line: amount over quantity, rounded half away from zero; 0 without quantity.
qint64 unitPrice(qint64 amount, qint64 quantity) {
    if (quantity == 0)
        return 0;
    // The sign is settled first so that the division and the rounding work on magnitudes alone.
    const bool negative = (amount < 0) != (quantity < 0);
    // Negating in unsigned arithmetic keeps the smallest qint64 exact, where a signed negation
    // would overflow.
    const quint64 a = amount < 0 ? quint64(0) - quint64(amount) : quint64(amount);
    const quint64 q = quantity < 0 ? quint64(0) - quint64(quantity) : quint64(quantity);
    // Rounds up when the remainder is at least half the divisor: 7 / 2 leaves 1, and 1 >= 2 - 1
    // gives 4; 10 / 3 leaves 1, and 1 < 3 - 1 keeps 3. Comparing with q - a % q avoids doubling
    // the remainder, which could overflow. With the sign put back, -7 / 2 becomes -4.
    const quint64 p = a / q + (a % q >= q - a % q ? 1 : 0);
    return negative ? -qint64(p) : qint64(p);
}

} // namespace

// The row order matters to the CSV and the print, which take the column names from row 1 in the
// supplier view and row 0 in the goods view.
std::vector<GridRow> headingRows(ViewKind view, ListKind kind) {
    switch (view) {
    case ViewKind::Supplier:
        return {{RowKind::Heading, {u"仕入先コード"_s, u"仕入先名　／　発注番号"_s, {}, {}, {}, {}}},
                {RowKind::Heading, lineHeadings(kind)}};
    case ViewKind::Slip:
        return {{RowKind::Heading, {u"伝票№"_s, u"仕入先名"_s, {}, {}, {}, {}}},
                {RowKind::Heading, lineHeadings(ListKind::Order)}};
    case ViewKind::Goods:
        return {{RowKind::Heading, lineHeadings(kind)}};
    }
    return {};
}

// Rows of one supplier, and within it of one slip, must be adjacent: a key that comes back later
// opens a second block with totals of its own.
ListGrid fillSupplierView(const std::vector<ListRow>& rows, ListKind kind, const ListSettings& s) {
    ListGrid g;
    g.view = ViewKind::Supplier;
    g.fixedRows = 2;
    g.rows = headingRows(ViewKind::Supplier, kind);
    // Without rows the grid keeps its headings and gets no total rows, not even a grand total of
    // zero.
    if (rows.empty())
        return g;
    // Only an estimate of the extra heading and total rows; many short slips simply make the
    // vector grow.
    g.rows.reserve(rows.size() + rows.size() / 4 + 8);

    const bool withSecondSlip = kind == ListKind::Purchase && s.secondSlipNo;
    const auto supplierHeading = [&](const ListRow& r) {
        g.rows.push_back(
            {RowKind::SupplierHeading, {supplierCodeText(r.supplierCode), r.supplierName, {}, {}, {}, {}}});
    };
    const auto slipHeading = [&](const ListRow& r) {
        QString c1 = r.slipNumber;
        if (withSecondSlip)
            c1 += u"       ("_s + r.barcode + u")"_s;
        g.rows.push_back({RowKind::SlipHeading, {u"伝票番号"_s, c1, {}, {}, {}, {}}});
    };

    // Lines add to slip only. Closing a level adds its sums to the next one and clears them, so
    // each line reaches grand exactly once.
    Sums slip, supplier, grand;
    QString currentSlip = rows.front().slipNumber;
    qint64 currentSupplier = rows.front().supplierCode;
    supplierHeading(rows.front());
    slipHeading(rows.front());
    g.rows.push_back(lineRow(rows.front(), kind, s, slip));

    // Must run after closeSlip, or the last slip would be missing from this supplier's total and
    // be counted under the next one.
    const auto closeSupplier = [&] {
        g.rows.push_back(totalRow(RowKind::SupplierTotal, total, u"（仕入先）"_s, {}, supplier));
        grand.add(supplier);
        supplier = {};
    };
    const auto closeSlip = [&] {
        g.rows.push_back(totalRow(RowKind::SlipTotal, total, u"（伝票）"_s, {}, slip));
        supplier.add(slip);
        slip = {};
    };
    for (size_t i = 1; i < rows.size(); ++i) {
        const ListRow& r = rows[i];
        // The supplier is compared as well, so equal slip numbers of two neighbouring suppliers
        // stay separate blocks.
        if (r.slipNumber != currentSlip || r.supplierCode != currentSupplier) {
            closeSlip();
            if (r.supplierCode != currentSupplier) {
                closeSupplier();
                supplierHeading(r);
                currentSupplier = r.supplierCode;
            }
            slipHeading(r);
            currentSlip = r.slipNumber;
        }
        g.rows.push_back(lineRow(r, kind, s, slip));
    }
    // The loop closes a block only when a following row differs, so the last slip and supplier are
    // closed here.
    closeSlip();
    closeSupplier();
    // The label stands in column 1 and leaves column 0 empty, unlike the other totals.
    g.rows.push_back(totalRow(RowKind::GrandTotal, QString(), total, u"（総合）"_s, grand));
    return g;
}

// Two levels can share one slip number. If a purchase slip has barcode A with amount 100 and
// barcode B with 50, the grid shows slip totals of 100 and 50, then one order-slip total of 150.
// Without supplier slip numbers both levels show the same sums.
ListGrid fillSlipView(const std::vector<ListRow>& rows, ListKind kind, const ListSettings& s) {
    ListGrid g;
    g.view = ViewKind::Slip;
    g.fixedRows = 2;
    g.rows = headingRows(ViewKind::Slip, kind);
    if (rows.empty())
        return g;
    g.rows.reserve(rows.size() + rows.size() / 4 + 8);

    const bool withSecondSlip = kind == ListKind::Purchase && s.secondSlipNo;
    const auto slipHeading = [&](const ListRow& r) {
        GridRow h{RowKind::SlipHeading, {r.slipNumber, r.supplierName, {}, {}, {}, {}}};
        if (withSecondSlip)
            h.cells[2] = u"("_s + r.barcode + u")"_s;
        g.rows.push_back(std::move(h));
    };

    Sums slip, orderSlip, grand;
    QString currentSlip = rows.front().slipNumber;
    QString currentBarcode = rows.front().barcode;
    slipHeading(rows.front());
    g.rows.push_back(lineRow(rows.front(), kind, s, slip));

    const auto closeSlip = [&] {
        g.rows.push_back(totalRow(RowKind::SlipTotal, total, u"（伝票）"_s, {}, slip));
        orderSlip.add(slip);
        slip = {};
    };
    const auto closeOrderSlip = [&] {
        g.rows.push_back(totalRow(RowKind::OrderSlipTotal, total, u"（発注伝票）"_s, {}, orderSlip));
        grand.add(orderSlip);
        orderSlip = {};
    };
    for (size_t i = 1; i < rows.size(); ++i) {
        const ListRow& r = rows[i];
        const bool newSlip = r.slipNumber != currentSlip;
        // A barcode change counts only when barcodes serve as supplier slip numbers; in other
        // lists it is an ordinary value of the line.
        if (newSlip || (withSecondSlip && r.barcode != currentBarcode)) {
            closeSlip();
            // The order-slip total waits for a new slip number, and follows closeSlip so that it
            // includes the block just ended.
            if (newSlip)
                closeOrderSlip();
            slipHeading(r);
            currentSlip = r.slipNumber;
            currentBarcode = r.barcode;
        }
        g.rows.push_back(lineRow(r, kind, s, slip));
    }
    closeSlip();
    closeOrderSlip();
    g.rows.push_back(totalRow(RowKind::GrandTotal, u"総合計"_s, {}, {}, grand));
    return g;
}

ListGrid fillGoodsView(const std::vector<ListRow>& rows, ListKind kind, const ListSettings& s) {
    ListGrid g;
    g.view = ViewKind::Goods;
    g.fixedRows = 1;
    g.rows = headingRows(ViewKind::Goods, kind);
    g.rows.reserve(rows.size() + 1);
    for (const ListRow& r : rows) {
        GridRow l{RowKind::Line, {r.goodsCode, {}, {}, {}, {}, {}}};
        // Goods not in the master keep their code and figures but show neither name nor second
        // code.
        if (r.inMaster) {
            l.cells[1] = r.name;
            l.cells[2] = secondCodeOf(r, s);
        }
        if (kind == ListKind::Outstanding) {
            l.cells[3] = quantityText(r.ordered);
            l.cells[4] = quantityText(r.totalReceived);
            l.cells[5] = amountText(r.ordered - r.totalReceived);
        } else {
            const qint64 q = isPurchase(kind) ? r.received : r.ordered;
            const qint64 a = isPurchase(kind) ? r.receivedAmount : r.orderAmount;
            l.cells[3] = quantityText(q);
            // The price is an average worked out from the row's sums: amount 1000 over quantity 3
            // shows 333.
            l.cells[4] = amountText(unitPrice(a, q));
            l.cells[5] = amountText(a);
        }
        g.rows.push_back(std::move(l));
    }
    return g;
}

ListGrid fillView(const std::vector<ListRow>& rows, const ListConditions& c, const ListSettings& s) {
    switch (c.grouping) {
    case Grouping::Supplier:
        return fillSupplierView(rows, c.kind, s);
    case Grouping::Slip:
        return fillSlipView(rows, c.kind, s);
    case Grouping::Goods:
        return fillGoodsView(rows, c.kind, s);
    }
    return {};
}

} // namespace ledgerlist
