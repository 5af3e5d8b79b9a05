/*
 * Lists a day's slips of one kind through a range of slip numbers.
 */
#include "SlipList.h"

#include <core/orders/OrderStore.h>

using namespace Qt::StringLiterals;

namespace formprint {

QString makerGroupSql() {
    // NULLIF turns an empty name into NULL, which COALESCE then replaces together with the real
    // NULLs.
    return u"COALESCE(NULLIF(メーカー名, ''), '　')"_s;
}

QString SlipList::notFoundMessage(core::SlipKind kind) {
    return u"指定された日の「"_s + kindItemText(kind) + u"」はありません"_s;
}

QList<SlipListRow> SlipList::search(const QDate& day, core::SlipKind kind, bool perMaker) const {
    // With kind digit 0, 1 May 2008 gives the range 2008050100000 to 2008050109999.
    const QString prefix = day.toString(u"yyyyMMdd"_s) + core::kindDigit(kind);
    QList<SlipListRow> rows;
    const orders::OrderStore store(m_db);
    for (const orders::OrderStore::SlipGroup& g :
         store.slipsBetween(prefix + u"0000"_s, prefix + u"9999"_s, perMaker ? makerGroupSql() : QString()))
        rows.append({g.slipNumber, g.supplierName, g.group});
    return rows;
}

} // namespace formprint
