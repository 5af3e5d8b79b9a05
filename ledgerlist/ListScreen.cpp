/*
 * Runs the list over the screen's stored choices and texts: they are converted, queried and filled
 * into a grid, or a message says which step ended it.
 */
#include "ListScreen.h"

#include "ListFill.h"
#include "ListQuery.h"

namespace ledgerlist {

RunOutcome ListScreen::run(const core::Database& db) const {
    const ListSettings& s = m_settings;
    const ListKind kind = m_kind;
    RunOutcome out;
    // The grouping is adjusted for the kind on the way in; m_grouping keeps the user's choice.
    auto converted = convertConditions(kind, groupingForKind(kind, m_grouping), m_basis, m_texts, s.lanMode);
    if (auto* e = std::get_if<ConditionError>(&converted)) {
        out.kind = RunOutcome::Kind::BadField;
        out.message = e->text;
        return out;
    }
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
