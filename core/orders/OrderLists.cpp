#include "OrderLists.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace orders::lists {

QString supplierStatement(const QString& where, const QString& date, bool withBarcode) {
    const QString barcode = withBarcode ? u" バーコード,"_s : QString();
    return u"SELECT 発注番号, ＪＡＮ, 商品コード, インストアコード, "_s + date +
           u" AS 日付, SUM(発注数) AS 発注数, 発注単価, SUM(発注金額) AS 発注金額,"_s +
           u" SUM(今回仕入数) AS 今回仕入数, SUM(今回仕入金額) AS 今回仕入金額, 型番1, 商品名,"_s + barcode +
           u" 仕入先コード, 仕入先名 FROM Hattyu"_s + where +
           u" GROUP BY 仕入先コード, 発注番号, 商品コード, ＪＡＮ, インストアコード, "_s + date +
           u", 発注単価, 型番1, 商品名,"_s + barcode + u" 仕入先名"_s +
           u" ORDER BY 仕入先コード, 発注番号, "_s + date + u","_s + barcode + u" 商品コード"_s;
}

QString outstandingStatement(const QString& where) {
    const QString cols =
        u"発注番号, ＪＡＮ, 商品コード, インストアコード, 取込日, 発注数, 発注単価, 発注金額, "
        u"合計仕入数, 合計仕入金額, 型番1, 商品名, バーコード, 仕入先コード, 仕入先名"_s;
    return u"SELECT 発注番号, ＪＡＮ, 商品コード, インストアコード, 取込日 AS 日付, 発注数, 発注単価, "
           u"発注金額,"
           u" 合計仕入数, 合計仕入金額, 型番1, 商品名, バーコード, 仕入先コード, 仕入先名 FROM Hattyu"_s +
           where + u" AND 発注数 - 合計仕入数 > 0 GROUP BY "_s + cols +
           u" ORDER BY 仕入先コード, 取込日, 発注番号, 商品コード"_s;
}

QString slipStatement(const QString& where) {
    return u"SELECT 発注番号, ＪＡＮ, 商品コード, インストアコード, 取込日 AS 日付, SUM(発注数) AS 発注数, "
           u"発注単価,"
           u" SUM(発注金額) AS 発注金額, SUM(今回仕入数) AS 今回仕入数, SUM(今回仕入金額) AS 今回仕入金額, "
           u"型番1, 商品名,"
           u" バーコード, 仕入先コード, 仕入先名 FROM Hattyu"_s +
           where +
           u" GROUP BY 発注番号, 商品コード, ＪＡＮ, インストアコード, 取込日, 発注単価, 型番1, 商品名, "
           u"バーコード,"
           u" 仕入先コード, 仕入先名 ORDER BY 発注番号, 取込日, バーコード, 商品コード"_s;
}

QString goodsStatement(const QString& where, bool openOnly) {
    const QString open = openOnly ? u" AND 発注数 - 合計仕入数 > 0"_s : QString();
    return u"SELECT g.商品コード AS 商品コード, g.発注数 AS 発注数, g.発注金額 AS 発注金額, g.今回仕入数 AS "
           u"今回仕入数,"
           u" g.今回仕入金額 AS 今回仕入金額, g.合計仕入数 AS 合計仕入数, g.合計仕入金額 AS 合計仕入金額,"
           u" m.商品コード AS 原商品コード, m.商品名 AS 商品名, m.ＪＡＮ AS ＪＡＮ, m.インストアコード AS "
           u"インストアコード,"
           u" m.バーコード AS バーコード, m.型番１ AS 型番1 FROM (SELECT 商品コード, SUM(発注数) AS 発注数,"
           u" SUM(発注金額) AS 発注金額, SUM(今回仕入数) AS 今回仕入数, SUM(今回仕入金額) AS 今回仕入金額,"
           u" SUM(合計仕入数) AS 合計仕入数, SUM(合計仕入金額) AS 合計仕入金額 FROM Hattyu"_s +
           where + open +
           u" GROUP BY 商品コード) g LEFT JOIN GoodsMst m ON m.商品コード = g.商品コード ORDER BY g.商品コード"_s;
}

std::vector<ListedRow> run(const core::Database& db, const QString& sql,
                           const std::vector<std::pair<QString, QVariant>>& params) {
    QSqlQuery q = db.exec(sql, params);
    const QSqlRecord record = q.record();
    const OrderRowReader reader(record);
    const int date = record.indexOf(u"日付"_s);
    const int masterCode = record.indexOf(u"原商品コード"_s);
    const bool hasBarcode = record.indexOf(u"バーコード"_s) >= 0;
    std::vector<ListedRow> rows;
    while (q.next()) {
        ListedRow r;
        static_cast<OrderRow&>(r) = reader.read(q);
        if (date >= 0)
            r.date = q.value(date).toDate();
        r.hasBarcode = hasBarcode;
        r.inMaster = masterCode >= 0 && !q.value(masterCode).isNull();
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace orders::lists
