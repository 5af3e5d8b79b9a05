// The slip view of a list: per slip its lines, with slip, order-slip and grand totals.
#include "Zetton.h"

namespace ledgerlist {

TfrmZetton::TfrmZetton(bool compact, QWidget* parent) : ListView(ViewKind::Slip, compact, parent) {}

} // namespace ledgerlist
