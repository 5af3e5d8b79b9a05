#pragma once

#include "ListConditions.h"

#include <core/Database.h>

#include <QDate>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace ledgerlist {

// One result row of a list statement. Fields a statement does not select stay empty or 0; the
// goods list carries the goods master's name and codes (empty when the goods is not in the master).
struct ListRow {
    QString slip; // 発注番号 (empty when NULL)
    bool slipNull = false;
    QString jan, goods, instore, kataban, name, barcode;
    bool hasBarcode = false; // the statement selected バーコード
    QDate date;              // the date column the list filters on
    qint64 ordered = 0;      // 発注数 (summed where the statement sums)
    qint64 price = 0;        // 発注単価
    qint64 orderAmount = 0;  // 発注金額
    qint64 received = 0;     // 今回仕入数
    qint64 receivedAmount = 0;
    qint64 totalReceived = 0; // 合計仕入数
    qint64 totalReceivedAmount = 0;
    qint64 supplier = 0;
    QString supplierName;
    bool inMaster = false; // goods list: the goods was found in the master
};

// The statement of a run: its text and its bound values. Every condition is a bound value.
struct ListStatement {
    QString sql;
    std::vector<std::pair<QString, QVariant>> params;
};

// The statement the conditions choose: the supplier statement (with バーコード for kinds 0 and 1
// and for purchases with a supplier slip number), the outstanding-order lines, the slip statement
// or the goods statement with its plain or outstanding form, written for the engine's planner.
ListStatement listStatement(const ListConditions& c, const ListSettings& s, const core::Dialect& dialect);

// Runs the statement and reads every row. Throws DbError with the engine's text.
std::vector<ListRow> runList(const core::Database& db, const ListConditions& c, const ListSettings& s);

// False when the rows make no list: none at all, or the first row without a slip number (supplier
// list of kinds 0 to 3, slip list) or without a goods code (goods list).
bool hasData(const std::vector<ListRow>& rows, const ListConditions& c);

} // namespace ledgerlist
