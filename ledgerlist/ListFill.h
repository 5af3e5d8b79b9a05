#pragma once

#include "ListConditions.h"
#include "ListGrid.h"
#include "ListQuery.h"

#include <vector>

namespace ledgerlist {

// The fixed heading rows of a view for a kind (発注残 shows 発注数, 仕入数, 発注残).
std::vector<GridRow> headingRows(ViewKind view, ListKind kind);

// Supplier view: supplier heading, slip headings, lines, slip and supplier totals, grand total.
// A slip ends when 発注番号 changes.
ListGrid fillSupplierView(const std::vector<ListRow>& rows, ListKind kind, const ListSettings& s);
// Slip view (orders and purchases): slip headings, lines, slip, order-slip and grand totals. For
// purchases with supplier slip numbers a change of バーコード also ends a slip block.
ListGrid fillSlipView(const std::vector<ListRow>& rows, ListKind kind, const ListSettings& s);
// Goods view: one line per goods code, no totals.
ListGrid fillGoodsView(const std::vector<ListRow>& rows, ListKind kind, const ListSettings& s);

// The view of the grouping, filled.
ListGrid fillView(const std::vector<ListRow>& rows, const ListConditions& c, const ListSettings& s);

} // namespace ledgerlist
