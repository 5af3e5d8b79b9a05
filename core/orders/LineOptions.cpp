/*
 * Picks the configured price level for a mode, using 3 when it lies outside 1 to 10.
 */
#include "LineOptions.h"

namespace orders {

int LineOptions::priceLevel(Mode mode) const {
    const int n = (mode == Mode::Purchase || mode == Mode::Return) ? shiirePrice : orderPrice;
    return (n >= 1 && n <= 10) ? n : 3;
}

} // namespace orders
