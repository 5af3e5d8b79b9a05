/*
 * Takes condition texts to a filled grid in one pass, converting, querying, checking for data and
 * filling, and ends at the first step that fails with its message.
 */
#include "ListRun.h"

#include "ListFill.h"
#include "ListQuery.h"

namespace ledgerlist {

RunOutcome runConditions(const core::Database& db, const ListSettings& s, ListKind kind, Grouping grouping,
                         DateBasis basis, const ConditionTexts& texts) {
    RunOutcome out;
    auto converted = convertConditions(kind, groupingForKind(kind, grouping), basis, texts, s.lanMode);
    if (auto* e = std::get_if<ConditionError>(&converted)) {
        out.kind = RunOutcome::Kind::BadField;
        out.message = e->text;
        return out;
    }
    // Stored before the query so that a NoData outcome carries the converted conditions as well;
    // BadField leaves them at their defaults.
    out.conditions = std::get<ListConditions>(converted);
    const std::vector<ListRow> rows = runList(db, out.conditions, s);
    if (!hasData(rows, out.conditions)) {
        out.kind = RunOutcome::Kind::NoData;
        out.message = noDataText(kind);
        return out;
    }
    out.kind = RunOutcome::Kind::View;
    out.grid = fillView(rows, out.conditions, s);
    return out;
}

} // namespace ledgerlist
