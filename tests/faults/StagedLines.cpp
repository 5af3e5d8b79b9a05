/*
 * Fills the staging table with a repeatable load and later measures what became of it. stageLines
 * replaces the table's content and predicts each slip's line count without running the reflect.
 * stagedOrders reads both sides afresh, Scanload for what was staged and Hattyu for what was
 * ordered, so it needs the staged rows still in place.
 */
#include "StagedLines.h"

#include <scanload/StagingTable.h>

#include <QRandomGenerator>
#include <QSqlQuery>

#include <utility>

using namespace Qt::StringLiterals;

namespace faults {

QList<int> stageLines(core::Database& db, const StoreRecords& records, int count, quint32 seed,
                      const QDate& day, int slipLines, int eosSlipLines) {
    QRandomGenerator random(seed);
    scanload::StagingTable staging(db);
    staging.ensure();
    staging.clear();
    int fax = 0;
    for (int i = 0; i < count; ++i) {
        // Indexes 2, 5, 8 and so on go to the EOS supplier: 40 lines make 27 FAX and 13 EOS.
        const bool toFax = i % 3 != 2;
        fax += toFax ? 1 : 0;
        const QString& code = records.goods[qsizetype(i) % records.goods.size()];
        const qint64 q = 1 + random.bounded(5);
        const qint64 price = 100 + i; // distinct: no two staged lines are summed into one
        staging.append(
            {toFax ? records.faxSupplier : records.eosSupplier, code, q, price, q * price, 0, day});
    }
    staging.flush();
    std::pair<int, int> groups[] = {{fax, slipLines}, {count - fax, eosSlipLines}};
    if (records.eosSupplier < records.faxSupplier)
        std::swap(groups[0], groups[1]);
    QList<int> slips;
    // 27 lines at 10 a slip give 10, 10, 7. Both sizes must be above 0, or `left` never falls.
    for (const auto& [lines, size] : groups)
        for (int left = lines; left > 0; left -= size)
            slips << qMin(left, size);
    return slips;
}

StagedOrders stagedOrders(const core::Database& db, const QString& businessDay) {
    StagedOrders o;
    // Grouping comes first, so rows sharing supplier, goods and price count once.
    QSqlQuery s = db.exec(u"SELECT COUNT(*), COALESCE(SUM(q), 0) FROM (SELECT SUM(数量) AS q FROM Scanload "
                          u"GROUP BY 仕入先コード, 商品コード, 単価) g"_s);
    s.next();
    o.stagedLines = s.value(0).toLongLong();
    o.stagedQuantity = s.value(1).toLongLong();
    QSqlQuery h = db.exec(u"SELECT COUNT(*), COALESCE(SUM(発注数), 0) FROM Hattyu WHERE 印刷済みフラグ = :No "
                          u"AND substr(発注番号, 1, 8) = :Day AND substr(発注番号, 9, 1) = '0'"_s,
                          {{u":No"_s, false}, {u":Day"_s, businessDay}});
    h.next();
    o.orderLines = h.value(0).toLongLong();
    o.orderedQuantity = h.value(1).toLongLong();
    return o;
}

} // namespace faults
