/*
 * Turns the text typed in the slip number field into result rows: each search opens a temporary
 * OrderStore on the held database, and rowsOf copies its summaries in the order they came.
 */
#include "SlipSearch.h"

#include <core/orders/OrderStore.h>

using namespace Qt::StringLiterals;

namespace procura {

using orders::OrderStore;

namespace {

QList<SlipSearchRow> rowsOf(const QList<OrderStore::SlipSummary>& slips) {
    QList<SlipSearchRow> rows;
    for (const OrderStore::SlipSummary& s : slips)
        rows.append({s.slipNumber, s.supplierName, s.goodsCount, s.amount});
    return rows;
}

} // namespace

QStringList SlipSearch::columnNames() {
    return {u"発注番号"_s, u"仕入先名"_s, u"商品数"_s, u"発注金額"_s};
}

QString SlipSearch::noOrdersMessage() {
    return u"入力した仕入先の発注はありません"_s;
}

QList<SlipSearchRow> SlipSearch::openOrders(const QString& supplierText) const {
    bool ok = false;
    // Surrounding blanks are dropped, so " 12 " searches supplier 12. An empty text, "12a" or a
    // number beyond 64 bits clears ok, and the store is not asked.
    const qint64 code = supplierText.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return {};
    return rowsOf(OrderStore(m_db).openOrderSlips(code));
}

QString SlipSearch::dayPattern(const QString& dayText) {
    return OrderStore::orderDayPattern(dayText);
}

QList<SlipSearchRow> SlipSearch::daySlips(const QString& dayText) const {
    return rowsOf(OrderStore(m_db).orderSlipsOfDay(dayText));
}

} // namespace procura
