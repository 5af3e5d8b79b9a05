#pragma once

// The staged lines of a fault run's reflect, as an import leaves them in the staging table.
#include "StoreRecords.h"

#include <core/Database.h>

#include <QDate>
#include <QList>

namespace faults {

// Empties the staging table and stages `count` lines of distinct goods and price pairs (no two
// are summed into one order line), two of three for the FAX supplier and the rest for the EOS
// supplier, so the reflect writes several slips of each. Returns the lines of the slips it will
// write, in order (SlipLines a slip, suppliers ascending; `slipLines` for the EOS supplier's, which
// is smaller in EOS mode). Throws core::DbError.
QList<int> stageLines(core::Database& db, const StoreRecords& records, int count, quint32 seed,
                      const QDate& day, int slipLines, int eosSlipLines);

// The staged lines against the order rows the reflect made of them on the business day (印刷済み
// フラグ False, which only the reflect writes): each staged line of its own goods and price within
// a line's limits is one order line once it is ordered.
struct StagedOrders {
    qint64 stagedLines = 0; // distinct supplier, goods and price groups staged
    qint64 stagedQuantity = 0;
    qint64 orderLines = 0; // reflected order rows
    qint64 orderedQuantity = 0;
    bool operator==(const StagedOrders&) const = default;
};
// Throws core::DbError.
StagedOrders stagedOrders(const core::Database& db, const QString& businessDay);

} // namespace faults
