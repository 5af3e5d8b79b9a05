#include "LogLines.h"

using namespace Qt::StringLiterals;

namespace orders {

namespace {

QString secondCodeOf(const GoodsInfo& g, int logJanInput) {
    const QString field = core::oplog::secondCodeField(logJanInput);
    if (field == u"インストアコード"_s)
        return g.instore;
    if (field == u"バーコード"_s)
        return g.barcode;
    if (field == u"型番１"_s)
        return g.model1;
    return g.jan;
}

} // namespace

void fillGoodsFields(core::oplog::Line& l, const PostingGoods& goods, const core::Settings& s,
                     int priceLevel) {
    const GoodsInfo& g = goods.info;
    l.secondCode = secondCodeOf(g, s.logJanInput);
    l.masterPrice = g.price(priceLevel);
    switch (s.logSubGUse) {
    case 1:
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
