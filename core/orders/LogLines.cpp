/*
 * Copies the goods details that the settings select into an operation-log line.
 */
#include "LogLines.h"

using namespace Qt::StringLiterals;

namespace orders {

void fillGoodsFields(core::oplog::Line& l, const PostingGoods& goods, const core::Settings& s,
                     int priceLevel) {
    const GoodsInfo& g = goods.info;
    l.secondCode = g.codeOf(core::oplog::logSecondCode(s.logJanInput));
    l.masterPrice = g.price(priceLevel);
    switch (s.logSubGUse) {
    case 1:
        // A maker code that is not a number is logged as 0, the result of a failed toLongLong.
        l.groupCode = goods.makerCode.toLongLong();
        break;
    case 2:
        l.groupCode = g.supplier.value_or(0);
        break;
    default:
        l.groupCode = goods.genreSub;
        break;
    }
}

} // namespace orders
