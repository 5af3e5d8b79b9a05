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

// What the conditions screen works on, without widgets: the list kind, the grouping and the date
// basis chosen, the texts of the condition fields as they stand, and F10's run over them. The
// window hands each change of the user's to it and lists what run() gives.
class ListScreen {
public:
    explicit ListScreen(const ListSettings& settings) : m_settings(settings) {}

    const ListSettings& settings() const { return m_settings; }
    ListKind kind() const { return m_kind; }
    Grouping grouping() const { return m_grouping; }
    DateBasis dateBasis() const { return m_basis; }
    const ConditionTexts& texts() const { return m_texts; }
    // The slip grouping is offered for the kind chosen.
    bool slipGroupingAllowed() const { return ledgerlist::slipGroupingAllowed(m_kind); }

    void setKind(ListKind kind) { m_kind = kind; }
    void setGrouping(Grouping grouping) { m_grouping = grouping; }
    void setDateBasis(DateBasis basis) { m_basis = basis; }
    // One condition field's text, e.g. setText(&ConditionTexts::dateS, "2008/05/01").
    void setText(QString ConditionTexts::*field, const QString& text) { m_texts.*field = text; }

    // Converts the fields, runs the statement the conditions choose and fills the view's grid
    // from the rows. Throws DbError with the engine's text.
    RunOutcome run(const core::Database& db) const;

private:
    ListSettings m_settings;
    ListKind m_kind = ListKind::Order;
    Grouping m_grouping = Grouping::Supplier;
    DateBasis m_basis = DateBasis::Processing;
    ConditionTexts m_texts;
};

} // namespace ledgerlist
