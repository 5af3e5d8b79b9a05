#pragma once

#include <core/SlipNumber.h>

#include <QString>

#include <optional>

namespace formprint {

// The program prints two kinds of slip: the order form of an order slip and the purchase return
// slip.

// The kind's item text on screen: "発注書" or "仕入返品伝票"; empty for a kind the program does not
// print.
QString kindItemText(core::SlipKind kind);
// The kind of a slip by its number when the program prints it; nullopt for any other slip.
std::optional<core::SlipKind> printedKindOf(const QString& slipNumber);

} // namespace formprint
