/*
 * Purchase and Return share shiirePrice, other modes use orderPrice; 0 or 11 gives 3.
 */
#include "LineOptions.h"

namespace procura {

int LineOptions::priceLevel(orders::Mode mode) const {
    const int n = (mode == orders::Mode::Purchase || mode == orders::Mode::Return) ? shiirePrice : orderPrice;
    return (n >= 1 && n <= 10) ? n : 3;
}

} // namespace procura
