/*
 * Maps the two slip kinds to their digit and item text, and a slip number back to its kind.
 */
#include "SlipKind.h"

using namespace Qt::StringLiterals;

namespace formprint {

QChar kindDigit(SlipKind kind) {
    return kind == SlipKind::Order ? u'0' : u'3';
}

QString kindItemText(SlipKind kind) {
    return kind == SlipKind::Order ? u"発注書"_s : u"仕入返品伝票"_s;
}

std::optional<SlipKind> kindOfSlip(const QString& slipNumber) {
    // Index 8 is read below, so shorter numbers must leave here.
    if (slipNumber.size() < 9)
        return std::nullopt;
    if (slipNumber[8] == u'0')
        return SlipKind::Order;
    if (slipNumber[8] == u'3')
        return SlipKind::Return;
    return std::nullopt;
}

} // namespace formprint
