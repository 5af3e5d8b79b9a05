// The slip view of a list: per slip its lines, with slip, order-slip and grand totals.
#pragma once

#include "ListView.h"

namespace ledgerlist {

class TfrmZetton : public ListView {
    Q_OBJECT
public:
    // compact: VMStocking "YES", the narrow layout.
    explicit TfrmZetton(bool compact, QWidget* parent = nullptr);
};

} // namespace ledgerlist
