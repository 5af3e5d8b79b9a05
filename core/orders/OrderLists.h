#pragma once

#include "OrderRow.h"

#include <core/Database.h>

#include <QDate>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace orders {

// The statements of the order lists over Hattyu and the reading of their rows. The filter
// (`where`, " WHERE …" with every value a bound name) and the date field are the list's own
// choice; the statements group, sum and order the rows.
namespace lists {

// Per supplier, slip and goods, summed, ordered by supplier, slip, date; `date` the date field,
// returned as 日付; バーコード selected and grouped on when `withBarcode`.
QString supplierStatement(const QString& where, const QString& date, bool withBarcode);
// The order lines not yet fully received, line by line (the filter on 取込日).
QString outstandingStatement(const QString& where);
// Per slip and goods, summed, ordered by slip (the filter on 取込日).
QString slipStatement(const QString& where);
// Per goods code, summed, with the goods master's name and codes beside it (原商品コード NULL when
// the goods is not in the master); `openOnly` sums only the order lines still open.
QString goodsStatement(const QString& where, bool openOnly);

// One row of a list statement: the order fields it selected (the others stay empty or 0) and the
// two of its own. The goods statement carries the goods master's name and codes (empty when the
// goods is not in the master).
struct ListedRow : OrderRow {
    QDate date;              // 日付, the date field the list filters on
    bool hasBarcode = false; // the statement selected バーコード
    bool inMaster = false;   // 原商品コード is not NULL: the goods was found in the master
};

// Runs one of the statements above and reads every row. Throws core::DbError.
std::vector<ListedRow> run(const core::Database& db, const QString& sql,
                           const std::vector<std::pair<QString, QVariant>>& params);

} // namespace lists

} // namespace orders
