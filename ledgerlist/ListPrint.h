#pragma once

#include "ListConditions.h"
#include "ListGrid.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace ledgerlist {

// One text of a printed list page, in character cells: the body font's "W" is one column, the
// page is 45 lines high. The title has no cell: it is centred on the top of the page.
struct PrintText {
    int line = 0;
    int column = 0;
    QString text;
    bool title = false;
    bool bold = false;
    bool underline = false;
    bool operator==(const PrintText&) const = default;
};

struct PrintPage {
    int number = 0; // as printed after "Page."
    std::vector<PrintText> texts;
};

// What the page header shows besides the grid: the list kind, the condition fields as they stand
// and the time of printing.
struct PrintHeader {
    ListKind kind = ListKind::Order;
    ConditionTexts conditions;
    QDateTime printedAt;
};

inline constexpr int PrintPageLines = 45; // a new page once a row ends on this line or later
inline constexpr int RuleLength = 140;

// The pages of a list view's grid: page headers, rules, bold totals, the supplier view's new page
// (numbered from 1) per supplier. A new page starts only when another printed row follows.
std::vector<PrintPage> listPages(const ListGrid& grid, const PrintHeader& header);

// The printed time: "2008年05月01日(木) 10時00分".
QString printTimeText(const QDateTime& t);

} // namespace ledgerlist
