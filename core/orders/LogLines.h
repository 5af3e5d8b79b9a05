#pragma once

#include "SlipWriter.h"

#include <core/OperationLog.h>
#include <core/Settings.h>

namespace orders {

// The goods fields of a line record of the operation log: the second code chosen by LogJanInput,
// the master price 金額N of the price level, and the class value chosen by LogSubGUse (0 the
// ジャンルサブ, 1 the maker code, 2 the goods' supplier). Every program that logs order lines
// takes them from here.
void fillGoodsFields(core::oplog::Line& line, const PostingGoods& goods, const core::Settings& settings,
                     int priceLevel);

} // namespace orders
