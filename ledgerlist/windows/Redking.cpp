// The supplier view of a list: per supplier its slips and lines, with slip and supplier totals.
#include "Redking.h"

namespace ledgerlist {

TfrmRedKing::TfrmRedKing(bool compact, QWidget* parent) : ListView(ViewKind::Supplier, compact, parent) {}

} // namespace ledgerlist
