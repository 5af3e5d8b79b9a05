/*
 * Holds the proposal list between the database and the window: choose() reads the goods of a
 * supplier choice and works out their proposals, setQuantity() changes the quantities kept, and
 * stage() hands them to the staging import. The request the list was read with stays in m_request,
 * so that stage() can read the same goods again and see what has changed since. A committed
 * stage() switches to appending and rebuilds the list. cell(), chart() and leadText() show what
 * choose() left behind.
 */
#include "ProposalScreen.h"

#include <core/orders/LineLimits.h>
#include <core/orders/PurchaseWeek.h>

#include <QHash>

#include <cmath>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

constexpr int ProjectedWeeks = 8;
constexpr int QuantityWidth = 5;

} // namespace

QString ProposalScreen::header(int column) {
    switch (Column(column)) {
    case Code:
        return u"商品コード"_s;
    case Name:
        return u"商品名"_s;
    case Stock:
        return u"在庫"_s;
    case Outstanding:
        return u"発注残"_s;
    case WeeklySales:
        return u"週販"_s;
    case CoverWeeks:
        return u"在庫週数"_s;
    case Quantity:
        return u"提案数"_s;
    case Reason:
        return u"理由"_s;
    case ColumnCount:
        break;
    }
    return {};
}

// ctx and options are kept by reference and must outlive the screen. The supplier list is read
// once here, so the indexes choose() takes stay stable.
ProposalScreen::ProposalScreen(core::StoreServices& ctx, const ScanloadSettings& options, bool append)
    : m_ctx(ctx), m_options(options), m_append(append), m_method(options.proposal),
      m_suppliers(orders::MasterLookup(ctx.db).suppliers()) {}

// Item 0 is the entry for every supplier, so item i stands for m_suppliers[i - 1]; choose() relies
// on this shift.
QStringList ProposalScreen::supplierItems() const {
    QStringList items{everySupplierText()};
    for (const orders::MasterEntry& e : m_suppliers)
        items << e.code + u"  "_s + e.name;
    return items;
}

QString ProposalScreen::weekSetError() const {
    if (orders::parseSettingsDate(m_ctx.settings.weekSet).isValid())
        return {};
    return orders::weekSetErrorText(m_ctx.settings.inst.installDir);
}

// The old list and lead time go first, so an index out of range leaves an empty list. Quantities
// typed before are lost on each call.
void ProposalScreen::choose(int i) {
    m_lines.clear();
    m_lead.reset();
    m_chosen = i;
    if (i < 0 || i > m_suppliers.size())
        return;
    ProposalReading reading(m_ctx.db);
    ProposalReading::Request& r = m_request;
    // Cleared because the supplier of an earlier choice would otherwise remain when every supplier
    // is chosen.
    r = {};
    if (i > 0)
        r.supplier = orders::MasterLookup::codeValue(m_suppliers[i - 1].code);
    r.today = m_ctx.clock.today();
    r.weekSet = orders::parseSettingsDate(m_ctx.settings.weekSet);
    r.orderPrice = m_options.orderPrice;
    r.countStaged = m_append;
    std::vector<ProposalGoods> goods = reading.goods(r);

    const ProposalSettings& s = m_options.proposal;
    // Lead times by supplier, so the receipts are queried once for each supplier and not for each
    // goods.
    QHash<qint64, LeadTime> leads;
    m_lines.reserve(goods.size());
    for (ProposalGoods& g : goods) {
        auto lead = leads.constFind(g.supplier);
        if (lead == leads.cend())
            lead =
                leads.insert(g.supplier, m_method.leadTime(reading.receiptDays(g.supplier, s.leadSamples)));
        ProposalLine line;
        line.lead = *lead;
        line.reviewDays = s.reviewDaysOf(g.supplier);
        line.proposal = m_method.propose(g.movement, r.today, line.lead.days, line.reviewDays);
        line.quantity = line.proposal.quantity;
        // Every main supplier: only the goods with a proposal, the store's goods are too many.
        if (!r.supplier && line.quantity == 0)
            continue;
        // g is moved only after propose() has used its movement.
        line.goods = std::move(g);
        m_lines.push_back(std::move(line));
    }
    // Worked out apart from the loop, so that leadText() has its figures even when the supplier
    // has no goods.
    if (r.supplier) {
        m_lead = m_method.leadTime(reading.receiptDays(*r.supplier, s.leadSamples));
        m_review = s.reviewDaysOf(*r.supplier);
    }
}

QString ProposalScreen::leadText() const {
    // Without a lead time, choice 0 says that the figures differ by supplier; no valid choice
    // gives an empty text.
    if (!m_lead)
        return m_chosen == 0 ? u"リードタイム・発注間隔は仕入先ごと"_s : QString();
    return u"リードタイム %1日（%2）  発注間隔 %3日"_s.arg(m_lead->days)
        .arg(m_lead->measured ? u"入荷%1件の中央値"_s.arg(m_lead->samples) : u"既定値"_s)
        .arg(m_review);
}

QString ProposalScreen::cell(int row, int column) const {
    const ProposalLine& l = m_lines.at(size_t(row));
    switch (Column(column)) {
    case Code:
        return l.goods.code;
    case Name:
        return l.goods.name;
    case Stock:
        return QString::number(l.goods.movement.stock);
    case Outstanding:
        return QString::number(l.goods.movement.outstanding);
    case WeeklySales:
        return QString::number(l.proposal.weeklySales, 'f', 1);
    case CoverWeeks:
        return l.proposal.coverWeeks ? QString::number(*l.proposal.coverWeeks, 'f', 1) : u"-"_s;
    case Quantity:
        return QString::number(l.quantity);
    case Reason:
        // The reason returns when the user types the proposed number again, since only the two
        // quantities are compared.
        return l.quantity == l.proposal.quantity ? reasonText(l.proposal.reason) : u"手入力"_s;
    case ColumnCount:
        break;
    }
    return {};
}

// Limits the length only: five digits can still exceed the maximum, which setQuantity() refuses.
bool ProposalScreen::accepts(const QString& text, QChar c) {
    return c >= u'0' && c <= u'9' && text.size() < QuantityWidth;
}

QString ProposalScreen::setQuantity(int row, const QString& text) {
    ProposalLine& l = m_lines.at(size_t(row));
    const QString t = text.trimmed();
    // An emptied cell means 0, which keeps the line out of stage().
    if (t.isEmpty()) {
        l.quantity = 0;
        return {};
    }
    bool ok = false;
    const qint64 q = t.toLongLong(&ok);
    if (!ok || q < 0)
        return orders::limits::entryErrorMessage();
    if (q > orders::limits::MaxQuantity)
        return orders::limits::quantityMessage();
    l.quantity = q;
    return {};
}

// With stock 20, demand 2 a day, a lead time of 10 days and 30 pieces to come, the points are 20,
// 6, then 20 - 28 + 30 = 22. Each point is worked out from today's stock, and only the result is
// cut at 0, so demand unmet before the arrival is taken off it.
ProposalChart ProposalScreen::chart(int row) const {
    ProposalChart c;
    if (row < 0 || row >= int(m_lines.size()))
        return c;
    const ProposalLine& l = m_lines.at(size_t(row));
    c.weeks = l.goods.movement.weeks;
    c.months = l.goods.monthSales;
    c.monthStock = l.goods.monthStock;
    // Open orders and the proposal arrive after the lead time; the demand goes on day by day.
    const double demand = l.proposal.dailyDemand;
    for (int w = 0; w <= ProjectedWeeks; ++w) {
        const int day = w * 7;
        double stock = double(l.goods.movement.stock) - demand * day;
        if (day >= l.lead.days)
            stock += double(l.goods.movement.outstanding + l.quantity);
        c.projected.push_back(std::max(0.0, stock));
    }
    return c;
}

qsizetype ProposalScreen::chosenLines() const {
    qsizetype n = 0;
    for (const ProposalLine& l : m_lines)
        n += l.quantity > 0;
    return n;
}

// The count is taken before stage() deducts what was ordered meanwhile, so fewer lines may be
// staged.
QString ProposalScreen::stageQuestion() const {
    return (m_append ? u"提案%1件を取込データに追加してもよろしいですか？"_s
                     : u"提案%1件で取込データを新規作成してもよろしいですか？"_s)
        .arg(chosenLines());
}

ImportOutcome ProposalScreen::stage() {
    ImportRequest request;
    request.kind = InputKind::List;
    request.append = m_append;
    request.supplier = SupplierChoice::Master;
    request.price = PriceChoice::Master;
    // Under the write lock: what was ordered or staged since the list was read (another station's
    // F10 or reflect, or this window's F10 that committed before a kill) is taken off each line,
    // so a proposal is never staged twice.
    const auto linesUnderLock = [this] {
        // Read with the request of the list, so both outstanding figures count the same things;
        // staged lines are among them only if the list counted them.
        QHash<QString, qint64> now;
        for (const ProposalGoods& g : ProposalReading(m_ctx.db).goods(m_request))
            now.insert(g.code, g.movement.outstanding);
        std::vector<ListLine> lines;
        for (const ProposalLine& l : m_lines) {
            // Outstanding 10 when read and 16 now gives 6, so a quantity of 24 is staged as 18. A
            // drop, as after a receipt, counts as 0 and never raises the quantity; goods no longer
            // found also count as 0.
            const qint64 since =
                now.value(l.goods.code, l.goods.movement.outstanding) - l.goods.movement.outstanding;
            const qint64 q = l.quantity - std::max<qint64>(0, since);
            if (q > 0)
                lines.push_back({l.goods.code, -q}); // a list gives the shortfall negative
        }
        return lines;
    };
    TextImport import(m_ctx.db, m_options, m_ctx.clock, m_ctx.settings.inst.installDir);
    ImportOutcome r = import.stageList(request, linesUnderLock);
    // Without a commit the list and the typed quantities stay as they are.
    if (r.committed()) {
        // Staged lines count as ordered from now on: "追加" again adds nothing for them.
        m_append = true;
        choose(m_chosen);
    }
    return r;
}

} // namespace scanload
