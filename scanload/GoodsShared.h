#pragma once

// The goods master pieces this program shares with the order entry program: the goods row with its
// ten prices and the search order of a code's shape. One include to switch when they move.
#include <procura/GoodsLookup.h>
#include <procura/SlipLine.h>

namespace scanload::shared {

using procura::CodeField;
using procura::CodeShape;
using procura::GoodsInfo;
using procura::GoodsLookup;

} // namespace scanload::shared
