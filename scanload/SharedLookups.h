#pragma once

// The lookups this program shares with the order entry program: the goods row with its ten prices,
// the search order of a code's shape, and the supplier, staff and shop lists of the drop-downs. One
// include to switch when they move.
#include <core/orders/GoodsLookup.h>
#include <core/orders/GoodsRow.h>
#include <procura/MasterLookup.h>

namespace scanload::shared {

using orders::CodeField;
using orders::CodeShape;
using orders::GoodsInfo;
using orders::GoodsLookup;
using procura::MasterEntry;
using procura::MasterLookup;

} // namespace scanload::shared
