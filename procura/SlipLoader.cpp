#include "SlipLoader.h"

#include "LineRules.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

// The order rows of one slip with the stock row and the master record of each goods. Hattyu's own
// fields carry what the slip shows; the joins only add the stock and the detail panel's record.
const QString slipStatement =
    u"SELECT Hattyu.処理ナンバー, Hattyu.商品コード, Hattyu.ＪＡＮ, Hattyu.インストアコード, "
    "Hattyu.バーコード, Hattyu.型番1, Hattyu.商品名, Hattyu.発注数, "
    "COALESCE(Hattyu.合計仕入数, 0) AS 合計仕入数, Hattyu.発注単価, Hattyu.発注金額, "
    "COALESCE(Hattyu.合計仕入金額, 0) AS 合計仕入金額, Hattyu.仕入先コード, Hattyu.仕入先名, "
    "GoodsSub.商品コード AS sub_code, GoodsSub.在庫, "
    "GoodsMst.商品コード AS mst_code, GoodsMst.ＪＡＮ AS mst_jan, "
    "GoodsMst.インストアコード AS mst_instore, GoodsMst.バーコード AS mst_barcode, "
    "GoodsMst.型番１, GoodsMst.型番２, GoodsMst.商品名 AS mst_name, GoodsMst.商品名サブ, "
    "GoodsMst.商品名カナ, GoodsMst.登録日, GoodsMst.発売日, GoodsMst.価格設定日, GoodsMst.容量, "
    "GoodsMst.金額１, GoodsMst.金額２, GoodsMst.金額３, GoodsMst.金額４, GoodsMst.金額５, "
    "GoodsMst.金額６, GoodsMst.金額７, GoodsMst.金額８, GoodsMst.金額９, GoodsMst.金額１０, "
    "GoodsMst.メーカー, GoodsMst.仕入先コード AS mst_shiire "
    "FROM Hattyu "
    "LEFT OUTER JOIN GoodsSub ON (GoodsSub.商品コード = Hattyu.商品コード) "
    "LEFT OUTER JOIN GoodsMst ON (GoodsMst.商品コード = Hattyu.商品コード) "
    "WHERE Hattyu.発注番号 = :HatsuNo "
    "ORDER BY Hattyu.処理ナンバー"_s;

std::optional<GoodsInfo> goodsOf(const QSqlQuery& q) {
    if (q.value(u"mst_code"_s).isNull())
        return std::nullopt;
    GoodsInfo g;
    g.code = q.value(u"mst_code"_s).toString();
    g.jan = q.value(u"mst_jan"_s).toString();
    g.instore = q.value(u"mst_instore"_s).toString();
    g.barcode = q.value(u"mst_barcode"_s).toString();
    g.model1 = q.value(u"型番１"_s).toString();
    g.model2 = q.value(u"型番２"_s).toString();
    g.name = q.value(u"mst_name"_s).toString();
    g.nameSub = q.value(u"商品名サブ"_s).toString();
    g.kana = q.value(u"商品名カナ"_s).toString();
    g.registered = q.value(u"登録日"_s).toDate();
    g.released = q.value(u"発売日"_s).toDate();
    g.priceSetAt = q.value(u"価格設定日"_s).toDateTime();
    g.capacity = q.value(u"容量"_s).toString();
    static const QStringList priceFields = {u"金額１"_s, u"金額２"_s,  u"金額３"_s, u"金額４"_s,
                                            u"金額５"_s, u"金額６"_s,  u"金額７"_s, u"金額８"_s,
                                            u"金額９"_s, u"金額１０"_s};
    for (int i = 0; i < 10; ++i)
        g.prices[size_t(i)] = q.value(priceFields[i]).toLongLong();
    g.maker = q.value(u"メーカー"_s).toString();
    const QVariant shiire = q.value(u"mst_shiire"_s);
    if (!shiire.isNull())
        g.supplier = shiire.toLongLong();
    return g;
}

// The second code Order2ndCode chooses from an order row; nothing for a value outside 0..3.
std::optional<QString> secondCodeOf(const QSqlQuery& q, int order2ndCode) {
    switch (order2ndCode) {
    case 0:
        return q.value(u"ＪＡＮ"_s).toString();
    case 1:
        return q.value(u"インストアコード"_s).toString();
    case 2:
        return q.value(u"バーコード"_s).toString();
    case 3:
        return q.value(u"型番1"_s).toString();
    default:
        return std::nullopt;
    }
}

} // namespace

QString SlipLoader::integrityMessage() {
    return u"データの整合性が取れてない\nこのデータでは処理することはできません"_s;
}

SlipLoad SlipLoader::load(const QString& number, Mode mode, SlipGrid& grid) const {
    SlipLoad r;
    r.slipNumber = number;
    if (number.size() != 13 || number.at(8) != u'0') {
        r.message = SlipHeader::notFoundMessage();
        r.emptyField = number.size() == 13; // a number of another kind is taken away
        return r;
    }
    QSqlQuery q = m_db.exec(slipStatement, {{u":HatsuNo"_s, number}});
    if (!q.next()) {
        r.message = SlipHeader::notFoundMessage();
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

    LineRules(mode, true, LineOptions::from(m_settings)).recomputeTotals(grid);
    return r;
}

void SlipLoader::apply(const SlipLoad& load, SlipHeader& header) {
    if (load.supplier)
        header.supplier = load.supplier;
    if (!load.loaded())
        return;
    header.slipNumberText = load.slipNumber;
    header.slipLoaded = true;
    header.loadedSlipNumber = load.slipNumber;
    header.firstProcessingNumber = load.firstProcessingNumber;
    header.loadedRows = load.rows;
}

} // namespace procura
