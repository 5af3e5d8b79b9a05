// The supplier view of a list: per supplier its slips and lines, with slip and supplier totals.
#pragma once

#include "ListView.h"

namespace ledgerlist {

class TfrmRedKing : public ListView {
    Q_OBJECT
public:
    // compact: VMStocking "YES", the narrow layout.
    explicit TfrmRedKing(bool compact, QWidget* parent = nullptr);
};

} // namespace ledgerlist
