/*
 * Reads from the database what an order proposal is worked out from: sales, stock and open
 * quantities of each goods, and a supplier's order-to-receipt days. goods() runs one SELECT whose
 * rows are read by column position, adds the staged quantities by goods code, and then sums
 * ordered and staged into the outstanding figure. The static date helpers turn the stored weekly
 * counters into a time line that ends with the current week.
 */
#include "ProposalReading.h"

#include "StagingTable.h"

#include <core/Schema.h>
#include <core/SlipNumber.h>
#include <core/orders/PurchaseWeek.h>

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

// numbered(販売数, 8, 週) gives s.販売数1週 to s.販売数8週, in that order; the row loop finds a column by its
// number minus 1.
QStringList numbered(const QString& head, int count, const QString& tail) {
    QStringList out;
    for (int n = 1; n <= count; ++n)
        out << u"s."_s + head + QString::number(n) + tail;
    return out;
}

// The goods of the request: one main supplier, or every goods that names one.
QString goodsCondition(const ProposalReading::Request& r) {
    return r.supplier ? u"g.仕入先コード = :Supplier"_s : u"g.仕入先コード IS NOT NULL"_s;
}

} // namespace

// The weekly counters form a ring of eight, so the week after the current one is the oldest. In
// week 3 the result is 4, 5, 6, 7, 8, 1, 2, 3: for i = 0, (2 - 7) % 8 is -5, plus 8 is 3, plus 1
// is 4. The added 8 is needed because % keeps a negative sign.
std::array<int, 8> ProposalReading::weeksOldestFirst(const QDate& weekSet, const QDate& today) {
    const int current = orders::weekNumber(weekSet, today);
    std::array<int, 8> weeks{};
    for (int i = 0; i < 8; ++i)
        weeks[size_t(i)] = ((current - 1 - (7 - i)) % 8 + 8) % 8 + 1;
    return weeks;
}

// Nine days after weekSet gives 9 % 7 + 1 = 3. Adding 7 keeps the result in 1..7 when today lies
// before weekSet: -1 day gives 7.
int ProposalReading::currentWeekDays(const QDate& weekSet, const QDate& today) {
    const qint64 d = weekSet.daysTo(today);
    return int(((d % 7) + 7) % 7) + 1;
}

// "12" gives 12; text that is not wholly a number, and any number up to 1, gives 1.
qint64 ProposalReading::orderUnit(const QString& capacity) {
    bool ok = false;
    const qint64 n = capacity.trimmed().toLongLong(&ok);
    return ok && n > 1 ? n : 1;
}

std::vector<ProposalGoods> ProposalReading::goods(const Request& r) const {
    // An orderPrice outside 1..10 reads price field 3 instead.
    QStringList columns{
        u"g.商品コード"_s,
        u"g.商品名"_s,
        u"g.仕入先コード"_s,
        u"g.容量"_s,
        u"g.登録日"_s,
        u"g."_s + core::schema::priceField(r.orderPrice < 1 || r.orderPrice > 10 ? 3 : r.orderPrice),
        u"s.在庫"_s};
    columns << numbered(u"販売数"_s, 8, u"週"_s) << numbered(u"販売数"_s, 12, u"月"_s)
            << numbered(u"在庫数"_s, 12, u"月"_s);
    // The open order quantity of each goods, from the order rows' own index goods by goods (one
    // statement in all; over-received lines count 0, not less).
    columns << u"(SELECT SUM(CASE WHEN h.発注数 > COALESCE(h.合計仕入数, 0)"
               u" THEN h.発注数 - COALESCE(h.合計仕入数, 0) ELSE 0 END) FROM Hattyu h"
               u" WHERE h.商品コード = g.商品コード AND "_s +
                   core::kindCondition(core::SlipKind::Order, u"h.発注番号"_s) +
                   u" AND COALESCE(h.検品済フラグ, FALSE) = FALSE)"_s;
    std::vector<std::pair<QString, QVariant>> params;
    // Bound only when goodsCondition() put the placeholder in the text.
    if (r.supplier)
        params.emplace_back(u":Supplier"_s, *r.supplier);
    const QString where = goodsCondition(r);

    QSqlQuery q = m_db.exec(u"SELECT "_s + columns.join(u", "_s) +
                                u" FROM GoodsMst g JOIN GoodsSub s ON s.商品コード = g.商品コード WHERE "_s +
                                where + u" ORDER BY g.商品コード"_s,
                            params);
    const std::array<int, 8> weekOrder = weeksOldestFirst(r.weekSet, r.today);
    const int weekDays = currentWeekDays(r.weekSet, r.today);
    const QDate yearAgo = r.today.addYears(-1);
    std::vector<ProposalGoods> out;
    QHash<QString, size_t> index;
    while (q.next()) {
        ProposalGoods g;
        g.code = q.value(0).toString();
        g.name = q.value(1).toString();
        g.supplier = q.value(2).toLongLong();
        g.movement.unit = orderUnit(q.value(3).toString());
        const QVariant registered = q.value(4);
        g.price = q.value(5).toLongLong();
        g.movement.stock = q.value(6).toLongLong();
        // First column of each block of the SELECT list: 7 single columns, 8 weeks, 12 months of
        // sales, 12 of stock, then the open order sum. A column inserted there moves every later
        // position.
        constexpr int Weeks = 7, Months = 15, Stocks = 27, Ordered = 39;
        for (int i = 0; i < 8; ++i)
            g.movement.weeks[size_t(i)] = q.value(Weeks + weekOrder[size_t(i)] - 1).toLongLong();
        g.movement.currentWeekDays = weekDays;
        qint64 year = 0;
        for (int m = 0; m < 12; ++m) {
            g.monthSales[size_t(m)] = q.value(Months + m).toLongLong();
            g.monthStock[size_t(m)] = q.value(Stocks + m).toLongLong();
            year += g.monthSales[size_t(m)];
        }
        // Twelve months of history: registered a year ago or earlier (unknown: sales in the year).
        const bool fullYear = registered.isNull() ? year > 0 : registered.toDate() <= yearAgo;
        // Without a full year the movement's months stay at their default, while monthSales keeps
        // the stored figures.
        if (fullYear)
            g.movement.months = g.monthSales;
        g.ordered = q.value(Ordered).toLongLong();
        // out.size() is the position this row is about to take, and g.code has to be read before g
        // is moved.
        index.insert(g.code, out.size());
        out.push_back(std::move(g));
    }
    if (out.empty())
        return out;

    if (r.countStaged) {
        StagingTable staging(m_db);
        if (staging.exists()) {
            const QHash<QString, qint64> staged = staging.openQuantities();
            // Staged goods that are not in the list are skipped.
            for (auto it = staged.cbegin(); it != staged.cend(); ++it)
                if (const auto at = index.constFind(it.key()); at != index.cend())
                    out[*at].staged = it.value();
        }
    }
    // Done last, once both parts are known.
    for (ProposalGoods& g : out)
        g.movement.outstanding = g.ordered + g.staged;
    return out;
}

std::vector<int> ProposalReading::receiptDays(qint64 supplier, int samples) const {
    // The limit counts order rows, so rows received on the same day each use up a sample; 処理ナンバー
    // settles which of them come first.
    QSqlQuery& q = m_db.statement(u"SELECT 発注日, 仕入日 FROM Hattyu WHERE 仕入先コード = ? AND "_s +
                                  core::kindCondition(core::SlipKind::Order) +
                                  u" AND 仕入日 IS NOT NULL AND 発注日 IS NOT NULL"
                                  u" ORDER BY 仕入日 DESC, 処理ナンバー DESC LIMIT ?"_s);
    q.bindValue(0, supplier);
    q.bindValue(1, qint64(samples));
    core::Database::run(q);
    std::vector<int> days;
    while (q.next())
        days.push_back(int(q.value(0).toDate().daysTo(q.value(1).toDate())));
    q.finish();
    return days;
}

} // namespace scanload
