#pragma once

// The lookups this program shares with the order entry program: the goods row with its ten prices,
// the search order of a code's shape, and the supplier, staff and shop lists of the drop-downs. One
// include to switch when they move.
#include <procura/GoodsLookup.h>
#include <procura/MasterLookup.h>
#include <procura/SlipLine.h>

namespace scanload::shared {

using procura::CodeField;
using procura::CodeShape;
using procura::GoodsInfo;
using procura::GoodsLookup;
using procura::MasterEntry;
using procura::MasterLookup;

} // namespace scanload::shared
