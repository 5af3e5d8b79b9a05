#pragma once

#include "ListConditions.h"

#include <core/Database.h>
#include <core/orders/OrderLists.h>

#include <QDate>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace ledgerlist {

// One result row of a list statement.
using ListRow = orders::lists::ListedRow;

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
