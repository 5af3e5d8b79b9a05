#pragma once

#include <core/orders/GoodsRow.h>

#include <QString>

// The statements of the goods lookup as its floors run them, with ?1 for the key.
namespace lookupsql {

// The order-mode lookup: the master row, the stock row and the goods' open order quantity, for a
// key in any of the five code fields (anyCode) or for a goods code (byCode).
inline QString orderLookup(const QString& where) {
    using namespace Qt::StringLiterals;
    return u"SELECT "_s + orders::GoodsInfo::columns(u"g"_s) +
           u", s.商品コード, s.在庫, (SELECT SUM(h.発注数) - SUM(h.合計仕入数) FROM Hattyu h "
           u"WHERE h.商品コード = g.商品コード AND substr(h.発注番号, 9, 1) = '0') "
           u"FROM GoodsMst g LEFT JOIN GoodsSub s ON s.商品コード = g.商品コード WHERE "_s +
           where;
}
inline QString anyCode() {
    using namespace Qt::StringLiterals;
    return orderLookup(u"g.商品コード = ?1 OR g.ＪＡＮ = ?1 OR g.インストアコード = ?1 OR g.バーコード = ?1 "
                       u"OR g.型番１ = ?1"_s);
}
inline QString byCode() {
    using namespace Qt::StringLiterals;
    return orderLookup(u"g.商品コード = ?1"_s);
}

} // namespace lookupsql
