/*
 * Narrows the core slip kinds to the two printed here, with an item text for each.
 */
#include "PrintedKinds.h"

using namespace Qt::StringLiterals;

namespace formprint {

QString kindItemText(core::SlipKind kind) {
    switch (kind) {
    case core::SlipKind::Order:
        return u"発注書"_s;
    case core::SlipKind::Return:
        return u"仕入返品伝票"_s;
    case core::SlipKind::Cancelled:
    case core::SlipKind::Purchase:
        break;
    }
    return {};
}

std::optional<core::SlipKind> printedKindOf(const QString& slipNumber) {
    const std::optional<core::SlipKind> kind = core::kindOf(slipNumber);
    // An empty optional equals neither kind, so a number core::kindOf does not recognise also ends
    // in nullopt.
    if (kind == core::SlipKind::Order || kind == core::SlipKind::Return)
        return kind;
    return std::nullopt;
}

} // namespace formprint
