#include "SlipLoader.h"

#include <procura/LineChecks.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace orders {

using procura::SlipGrid;

namespace {

// The order rows of one slip with the stock row and the master record of each goods. Hattyu's own
// fields carry what the slip shows and are read by name (they come first, so a name the master
// shares finds Hattyu's field); the joins only add the stock and, as the last columns, the detail
// panel's record.
const QString slipStatement =
    u"SELECT Hattyu.処理ナンバー, Hattyu.商品コード, Hattyu.ＪＡＮ, Hattyu.インストアコード, "
    "Hattyu.バーコード, Hattyu.型番1, Hattyu.商品名, Hattyu.発注数, "
    "COALESCE(Hattyu.合計仕入数, 0) AS 合計仕入数, Hattyu.発注単価, Hattyu.発注金額, "
    "COALESCE(Hattyu.合計仕入金額, 0) AS 合計仕入金額, Hattyu.仕入先コード, Hattyu.仕入先名, "
    "GoodsSub.商品コード AS sub_code, GoodsSub.在庫, "_s +
    GoodsInfo::columns(u"GoodsMst"_s) +
    u" FROM Hattyu "
    "LEFT OUTER JOIN GoodsSub ON (GoodsSub.商品コード = Hattyu.商品コード) "
    "LEFT OUTER JOIN GoodsMst ON (GoodsMst.商品コード = Hattyu.商品コード) "
    "WHERE Hattyu.発注番号 = :HatsuNo "
    "ORDER BY Hattyu.処理ナンバー"_s;

// The master record of the row's goods; nothing when the master has none.
std::optional<GoodsInfo> goodsOf(const QSqlQuery& q) {
    const int first = q.record().count() - GoodsInfo::ColumnCount;
    if (q.value(first).isNull())
        return std::nullopt;
    return GoodsInfo::fromRow(q, first);
}

// The second code Order2ndCode chooses from an order row; nothing for a value outside 0..3.
std::optional<QString> secondCodeOf(const QSqlQuery& q, int order2ndCode) {
    const std::optional<core::SecondCode> second = core::secondCodeFor(order2ndCode);
    if (!second)
        return std::nullopt;
    return q.value(core::orderField(*second)).toString();
}

} // namespace

QString SlipLoader::notFoundMessage() {
    return u"該当Noが存在しません"_s;
}

QString SlipLoader::integrityMessage() {
    return u"データの整合性が取れてない\nこのデータでは処理することはできません"_s;
}

SlipLoad SlipLoader::load(const QString& number, Mode mode, SlipGrid& grid) const {
    SlipLoad r;
    r.slipNumber = number;
    if (number.size() != 13 || core::kindOf(number) != core::SlipKind::Order) {
        r.message = notFoundMessage();
        r.emptyField = number.size() == 13; // a number of another kind is taken away
        return r;
    }
    QSqlQuery q = m_db.exec(slipStatement, {{u":HatsuNo"_s, number}});
    if (!q.next()) {
        r.message = notFoundMessage();
        return r;
    }

    // A slip read over another one replaces it completely.
    grid.clear();
    const bool stocking = grid.stocking();
    const int order2ndCode = m_settings.order2ndCode;
    r.status = SlipLoad::Status::Loaded;
    r.firstProcessingNumber = q.value(u"処理ナンバー"_s).toLongLong();
    int row = 0;
    do {
        ++row;
        LoadedRow l;
        l.processingNumber = q.value(u"処理ナンバー"_s).toLongLong();
        l.goodsCode = q.value(u"商品コード"_s).toString();
        l.ordered = q.value(u"発注数"_s).toLongLong();
        l.received = q.value(u"合計仕入数"_s).toLongLong();
        l.unitPrice = q.value(u"発注単価"_s).toLongLong();
        l.orderAmount = q.value(u"発注金額"_s).toLongLong();
        l.receivedAmount = q.value(u"合計仕入金額"_s).toLongLong();

        grid.setNumber(row, SlipGrid::No, row);
        const std::optional<QString> second = secondCodeOf(q, order2ndCode);
        if (stocking) {
            grid.setCell(row, SlipGrid::Code, second.value_or(l.goodsCode));
            grid.setCell(row, SlipGrid::Second, l.goodsCode);
        } else {
            grid.setCell(row, SlipGrid::Code, l.goodsCode);
            if (second)
                grid.setCell(row, SlipGrid::Second, *second);
        }
        grid.setCell(row, SlipGrid::Name, q.value(u"商品名"_s).toString());
        grid.setNumber(row, SlipGrid::Outstanding, l.outstanding());
        grid.setNumber(row, SlipGrid::Quantity, mode == Mode::Correction ? l.outstanding() : 0);
        grid.setNumber(row, SlipGrid::Price, l.unitPrice);
        grid.setNumber(row, SlipGrid::Amount, 0);
        r.supplier =
            SupplierRecord{q.value(u"仕入先コード"_s).toLongLong(), q.value(u"仕入先名"_s).toString()};

        if (q.value(u"sub_code"_s).isNull()) {
            grid.clearRow(row);
            r.status = SlipLoad::Status::Integrity;
            r.message = integrityMessage();
            r.stoppedRow = row;
            break;
        }
        grid.setNumber(row, SlipGrid::Stock, q.value(u"在庫"_s).toLongLong());
        grid.setGoods(row, goodsOf(q));
        grid.loadedPrices().append(QString::number(l.unitPrice));
        grid.outstandingAmounts().append(QString::number(l.outstandingAmount()));
        r.rows.append(l);
    } while (row < SlipGrid::RowCount && q.next());

    recomputeTotals(grid);
    return r;
}

} // namespace orders
