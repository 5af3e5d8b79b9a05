// The goods view of a list: one line per goods code with its summed quantities and amounts.
#pragma once

#include "ListView.h"

namespace ledgerlist {

class TfrmBarutan : public ListView {
    Q_OBJECT
public:
    // compact: VMStocking "YES", the narrow layout.
    explicit TfrmBarutan(bool compact, QWidget* parent = nullptr);
};

} // namespace ledgerlist
