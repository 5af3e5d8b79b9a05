// The goods view of a list: one line per goods code with its summed quantities and amounts.
#include "Barutan.h"

namespace ledgerlist {

TfrmBarutan::TfrmBarutan(bool compact, QWidget* parent) : ListView(ViewKind::Goods, compact, parent) {}

} // namespace ledgerlist
