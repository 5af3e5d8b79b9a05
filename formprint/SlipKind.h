#pragma once

#include <QString>

#include <optional>

namespace formprint {

// The two kinds of slip the program prints: the order form of an order slip (kind digit "0") and
// the purchase return slip (kind digit "3").
enum class SlipKind { Order, Return };

// "0" or "3": the ninth character of the slip numbers of the kind.
QChar kindDigit(SlipKind kind);
// The kind's item text on screen: "発注書" or "仕入返品伝票".
QString kindItemText(SlipKind kind);
// The kind of a slip by the ninth character of its number; nullopt for any other slip.
std::optional<SlipKind> kindOfSlip(const QString& slipNumber);

} // namespace formprint
