/*
 * Turns the rows of a slip into shelf labels. slipLabels() walks the grid from the top, has
 * LabelGoodsReader fetch the goods' fields for a row, and passes them to makeShelfLabel() and
 * labelCount(). A row that yields no label or a count of 0 adds nothing, so the result can have
 * gaps in its row numbers.
 */
#include "SlipLabels.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace procura {

std::optional<LabelGoods> LabelGoodsReader::read(const QString& goodsCode) const {
    // The LEFT JOIN keeps goods whose genre has no GenreMst row; Ｒ印刷 is then NULL and genrePrints
    // ends up false. Code 1234567 looks for genre 123.
    QSqlQuery q =
        m_db.exec(u"SELECT g.商品名, g.商品名サブ, g.型番１, g.ＪＡＮ, g.金額１, g.金額１０, g.税種別, "
                  u"g.バーコード発行数, r.Ｒ印刷 FROM GoodsMst g "
                  u"LEFT JOIN GenreMst r ON r.部門コード = :Genre "
                  u"WHERE g.商品コード = :Code"_s,
                  {{u":Genre"_s, goodsCode.left(3)}, {u":Code"_s, goodsCode}});
    if (!q.next())
        return std::nullopt;
    LabelGoods g;
    g.code = goodsCode;
    g.name = q.value(0).toString();
    g.nameSub = q.value(1).toString();
    g.model = q.value(2).toString();
    g.jan = q.value(3).toString();
    g.listPrice = q.value(4).toLongLong();
    g.price = q.value(5).toLongLong();
    g.taxKind = q.value(6).toLongLong();
    g.labelsPerUnit = q.value(7).toLongLong();
    g.genrePrints = !q.value(8).isNull() && q.value(8).toString().trimmed() == u"1"_s;
    return g;
}

QList<LabelLine> slipLabels(const core::Database& db, const SlipGrid& grid, const LabelOptions& options) {
    QList<LabelLine> out;
    const LabelGoodsReader reader(db);
    for (int row = 1; row <= SlipGrid::RowCount && !grid.cell(row, SlipGrid::No).isEmpty(); ++row) {
        bool ok = false;
        const qint64 quantity = grid.cell(row, SlipGrid::Quantity).toLongLong(&ok);
        // Skips the row but not the ones below it; an empty or non-numeric quantity leaves ok
        // false.
        if (!ok || quantity <= 0 || !grid.hasCode(row))
            continue;
        const std::optional<LabelGoods> goods = reader.read(grid.goodsCode(row));
        if (!goods)
            continue;
        const std::optional<ShelfLabel> label = makeShelfLabel(*goods, options);
        const qint64 count = labelCount(quantity, goods->labelsPerUnit, options);
        if (label && count > 0)
            out.append({row, *label, count});
    }
    return out;
}

} // namespace procura
