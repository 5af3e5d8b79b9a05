#pragma once

#include <core/orders/GoodsRow.h>
#include <core/orders/LineLimits.h>
#include <core/orders/LineOptions.h>
#include <core/orders/MasterRecords.h>
#include <core/orders/SlipGrid.h>
#include <core/orders/SlipLoader.h>
#include <core/orders/SlipMode.h>

namespace procura {

// The order types of the store core that Procura's classes and windows work with.
using orders::GoodsDetail;
using orders::GoodsInfo;
using orders::LineOptions;
using orders::LoadedRow;
using orders::Mode;
using orders::ShopRecord;
using orders::SlipGrid;
using orders::StaffRecord;
using orders::SupplierRecord;
using orders::Verdict;

} // namespace procura
