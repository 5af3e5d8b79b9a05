#pragma once

// The lookups this program shares with the order entry program through the store core: the goods row
// with its ten prices, the search order of a code's shape, and the supplier, staff and shop lists of
// the drop-downs.
#include <core/orders/GoodsLookup.h>
#include <core/orders/GoodsRow.h>
#include <core/orders/MasterLookup.h>

namespace scanload::shared {

using orders::CodeField;
using orders::CodeShape;
using orders::GoodsInfo;
using orders::GoodsLookup;
using orders::MasterEntry;
using orders::MasterLookup;

} // namespace scanload::shared
