#pragma once

#include <core/SlipNumber.h>

namespace orders {

// The four kinds of slip work of the order entry window.
enum class Mode : int { Order = 0, Correction = 1, Purchase = 2, Return = 3 };

// The kind of the slip numbers that postings of the mode write: a correction writes the cancelled
// rows of its order.
constexpr core::SlipKind slipKind(Mode mode) {
    switch (mode) {
    case Mode::Order:
        return core::SlipKind::Order;
    case Mode::Correction:
        return core::SlipKind::Cancelled;
    case Mode::Purchase:
        return core::SlipKind::Purchase;
    case Mode::Return:
        return core::SlipKind::Return;
    }
    return core::SlipKind::Order;
}

} // namespace orders
