/*
 * Chooses a price and a second code by number: a price level outside 1 to 10 falls back to 3,
 * while an unknown second code choice gives no value.
 */
#include "SlipLine.h"

namespace procura {

qint64 GoodsInfo::price(int level) const {
    if (level < 1 || level > 10)
        level = 3;
    // Levels count from 1, the array from 0: level 3 reads prices[2].
    return prices[size_t(level - 1)];
}

std::optional<QString> GoodsInfo::secondCode(int order2ndCode) const {
    switch (order2ndCode) {
    case 0:
        return jan;
    case 1:
        return instore;
    case 2:
        return barcode;
    case 3:
        return model1;
    default:
        return std::nullopt;
    }
}

int LineOptions::priceLevel(Mode mode) const {
    const int n = (mode == Mode::Purchase || mode == Mode::Return) ? shiirePrice : orderPrice;
    return (n >= 1 && n <= 10) ? n : 3;
}

} // namespace procura
