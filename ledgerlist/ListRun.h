#pragma once

#include "ListConditions.h"
#include "ListGrid.h"

#include <core/Database.h>

#include <QString>

namespace ledgerlist {

// What F10 on the conditions screen ends in: a filled view, the no-data message, or the message
// of a field that does not convert (the conditions stay, no view).
struct RunOutcome {
    enum class Kind { View, NoData, BadField };
    Kind kind = Kind::NoData;
    QString message; // NoData, BadField
    ListConditions conditions;
    ListGrid grid; // View
};

// Converts the fields, runs the statement the conditions choose and fills the view's grid from
// the rows. Throws DbError with the engine's text.
RunOutcome runConditions(const core::Database& db, const ListSettings& s, ListKind kind, Grouping grouping,
                         DateBasis basis, const ConditionTexts& texts);

} // namespace ledgerlist
