#include "ListQuery.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace ledgerlist {

namespace {

// The shared filter. The register range is left out when it does not filter. An engine that plans
// without statistics is kept to the date index: the supplier range is usually the whole table, so
// its index must not drive the list (the unary plus keeps a column off its index).
QString whereClause(const QString& d, const ListConditions& c, const core::Dialect& dialect) {
    const QString supplier = dialect.plansFromStatistics() ? u"仕入先コード"_s : u"+仕入先コード"_s;
    QString w = u" WHERE "_s + d + u" >= :Hiduke1 AND "_s + d + u" <= :Hiduke2 AND "_s + supplier +
                u" >= :Shiire1 AND "_s + supplier + u" <= :Shiire2"_s +
                u" AND substr(発注番号, 9, 5) >= :DenNo1 AND substr(発注番号, 9, 5) <= :DenNo2"_s;
    if (c.kyoku1 && c.kyoku2)
        w += u" AND レジ番号 >= :Kyoku1 AND レジ番号 <= :Kyoku2"_s;
    return w;
}

std::vector<std::pair<QString, QVariant>> paramsOf(const ListConditions& c) {
    std::vector<std::pair<QString, QVariant>> p = {
        {u":Hiduke1"_s, c.date1},   {u":Hiduke2"_s, c.date2}, {u":Shiire1"_s, c.shiire1},
        {u":Shiire2"_s, c.shiire2}, {u":DenNo1"_s, c.denNo1}, {u":DenNo2"_s, c.denNo2},
    };
    if (c.kyoku1 && c.kyoku2) {
        p.emplace_back(u":Kyoku1"_s, *c.kyoku1);
        p.emplace_back(u":Kyoku2"_s, *c.kyoku2);
    }
    return p;
}

// Kinds 0 and 1 keep the barcode of their rows; purchases only where it is the supplier's slip number.
bool supplierWithBarcode(const ListConditions& c, const ListSettings& s) {
    return c.kind == ListKind::Order || c.kind == ListKind::OrderCancel ||
           (c.kind == ListKind::Purchase && s.secondSlipNo);
}

QString supplierStatement(const ListConditions& c, const ListSettings& s, const core::Dialect& dialect) {
    const QString d = dateColumn(c.kind, c.grouping, c.dateBasis);
    const bool bc = supplierWithBarcode(c, s);
    const QString barcode = bc ? u" バーコード,"_s : QString();
    return u"SELECT 発注番号, ＪＡＮ, 商品コード, インストアコード, "_s + d +
           u" AS 日付, SUM(発注数) AS 発注数, 発注単価, SUM(発注金額) AS 発注金額,"_s +
           u" SUM(今回仕入数) AS 今回仕入数, SUM(今回仕入金額) AS 今回仕入金額, 型番1, 商品名,"_s + barcode +
           u" 仕入先コード, 仕入先名 FROM Hattyu"_s + whereClause(d, c, dialect) +
           u" GROUP BY 仕入先コード, 発注番号, 商品コード, ＪＡＮ, インストアコード, "_s + d +
           u", 発注単価, 型番1, 商品名,"_s + barcode + u" 仕入先名"_s +
           u" ORDER BY 仕入先コード, 発注番号, "_s + d + u","_s + barcode + u" 商品コード"_s;
}

// Order lines not yet fully received: ordered minus received above zero, line by line.
QString outstandingStatement(const ListConditions& c, const core::Dialect& dialect) {
    const QString cols =
        u"発注番号, ＪＡＮ, 商品コード, インストアコード, 取込日, 発注数, 発注単価, 発注金額, "
        u"合計仕入数, 合計仕入金額, 型番1, 商品名, バーコード, 仕入先コード, 仕入先名"_s;
    return u"SELECT 発注番号, ＪＡＮ, 商品コード, インストアコード, 取込日 AS 日付, 発注数, 発注単価, "
           u"発注金額,"
           u" 合計仕入数, 合計仕入金額, 型番1, 商品名, バーコード, 仕入先コード, 仕入先名 FROM Hattyu"_s +
           whereClause(u"取込日"_s, c, dialect) + u" AND 発注数 - 合計仕入数 > 0 GROUP BY "_s + cols +
           u" ORDER BY 仕入先コード, 取込日, 発注番号, 商品コード"_s;
}

QString slipStatement(const ListConditions& c, const core::Dialect& dialect) {
    return u"SELECT 発注番号, ＪＡＮ, 商品コード, インストアコード, 取込日 AS 日付, SUM(発注数) AS 発注数, "
           u"発注単価,"
           u" SUM(発注金額) AS 発注金額, SUM(今回仕入数) AS 今回仕入数, SUM(今回仕入金額) AS 今回仕入金額, "
           u"型番1, 商品名,"
           u" バーコード, 仕入先コード, 仕入先名 FROM Hattyu"_s +
           whereClause(u"取込日"_s, c, dialect) +
           u" GROUP BY 発注番号, 商品コード, ＪＡＮ, インストアコード, 取込日, 発注単価, 型番1, 商品名, "
           u"バーコード,"
           u" 仕入先コード, 仕入先名 ORDER BY 発注番号, 取込日, バーコード, 商品コード"_s;
}

// One row per goods code with the goods master's name and codes beside it. For 発注残 only the
// order lines still open are summed, so over-received lines do not cancel open ones.
QString goodsStatement(const ListConditions& c, const core::Dialect& dialect) {
    const QString open = c.kind == ListKind::Outstanding ? u" AND 発注数 - 合計仕入数 > 0"_s : QString();
    return u"SELECT g.商品コード AS 商品コード, g.発注数 AS 発注数, g.発注金額 AS 発注金額, g.今回仕入数 AS "
           u"今回仕入数,"
           u" g.今回仕入金額 AS 今回仕入金額, g.合計仕入数 AS 合計仕入数, g.合計仕入金額 AS 合計仕入金額,"
           u" m.商品コード AS 原商品コード, m.商品名 AS 商品名, m.ＪＡＮ AS ＪＡＮ, m.インストアコード AS "
           u"インストアコード,"
           u" m.バーコード AS バーコード, m.型番１ AS 型番1 FROM (SELECT 商品コード, SUM(発注数) AS 発注数,"
           u" SUM(発注金額) AS 発注金額, SUM(今回仕入数) AS 今回仕入数, SUM(今回仕入金額) AS 今回仕入金額,"
           u" SUM(合計仕入数) AS 合計仕入数, SUM(合計仕入金額) AS 合計仕入金額 FROM Hattyu"_s +
           whereClause(u"取込日"_s, c, dialect) + open +
           u" GROUP BY 商品コード) g LEFT JOIN GoodsMst m ON m.商品コード = g.商品コード ORDER BY g.商品コード"_s;
}

} // namespace

ListStatement listStatement(const ListConditions& c, const ListSettings& s, const core::Dialect& dialect) {
    ListStatement st;
    st.params = paramsOf(c);
    switch (c.grouping) {
    case Grouping::Supplier:
        st.sql = c.kind == ListKind::Outstanding ? outstandingStatement(c, dialect)
                                                 : supplierStatement(c, s, dialect);
        break;
    case Grouping::Slip:
        st.sql = slipStatement(c, dialect);
        break;
    case Grouping::Goods:
        st.sql = goodsStatement(c, dialect);
        break;
    }
    return st;
}

namespace {

// Column positions of one statement's result, looked up once.
struct Columns {
    int slip, jan, goods, instore, kataban, name, barcode, date, ordered, price, orderAmount, received,
        receivedAmount, totalReceived, totalReceivedAmount, supplier, supplierName, masterCode;
    explicit Columns(const QSqlRecord& r)
        : slip(r.indexOf(u"発注番号"_s)), jan(r.indexOf(u"ＪＡＮ"_s)), goods(r.indexOf(u"商品コード"_s)),
          instore(r.indexOf(u"インストアコード"_s)), kataban(r.indexOf(u"型番1"_s)),
          name(r.indexOf(u"商品名"_s)), barcode(r.indexOf(u"バーコード"_s)), date(r.indexOf(u"日付"_s)),
          ordered(r.indexOf(u"発注数"_s)), price(r.indexOf(u"発注単価"_s)),
          orderAmount(r.indexOf(u"発注金額"_s)), received(r.indexOf(u"今回仕入数"_s)),
          receivedAmount(r.indexOf(u"今回仕入金額"_s)), totalReceived(r.indexOf(u"合計仕入数"_s)),
          totalReceivedAmount(r.indexOf(u"合計仕入金額"_s)), supplier(r.indexOf(u"仕入先コード"_s)),
          supplierName(r.indexOf(u"仕入先名"_s)), masterCode(r.indexOf(u"原商品コード"_s)) {}
};

QString textAt(const QSqlQuery& q, int i) {
    return i < 0 ? QString() : q.value(i).toString();
}
qint64 numberAt(const QSqlQuery& q, int i) {
    return i < 0 ? 0 : q.value(i).toLongLong();
}

} // namespace

std::vector<ListRow> runList(const core::Database& db, const ListConditions& c, const ListSettings& s) {
    const ListStatement st = listStatement(c, s, db.dialect());
    QSqlQuery q = db.exec(st.sql, st.params);
    std::vector<ListRow> rows;
    const Columns k(q.record());
    while (q.next()) {
        ListRow r;
        r.slipNull = k.slip < 0 || q.value(k.slip).isNull();
        r.slip = textAt(q, k.slip);
        r.jan = textAt(q, k.jan);
        r.goods = textAt(q, k.goods);
        r.instore = textAt(q, k.instore);
        r.kataban = textAt(q, k.kataban);
        r.name = textAt(q, k.name);
        r.hasBarcode = k.barcode >= 0;
        r.barcode = textAt(q, k.barcode);
        if (k.date >= 0)
            r.date = q.value(k.date).toDate();
        r.ordered = numberAt(q, k.ordered);
        r.price = numberAt(q, k.price);
        r.orderAmount = numberAt(q, k.orderAmount);
        r.received = numberAt(q, k.received);
        r.receivedAmount = numberAt(q, k.receivedAmount);
        r.totalReceived = numberAt(q, k.totalReceived);
        r.totalReceivedAmount = numberAt(q, k.totalReceivedAmount);
        r.supplier = numberAt(q, k.supplier);
        r.supplierName = textAt(q, k.supplierName);
        r.inMaster = k.masterCode >= 0 && !q.value(k.masterCode).isNull();
        rows.push_back(std::move(r));
    }
    return rows;
}

bool hasData(const std::vector<ListRow>& rows, const ListConditions& c) {
    if (rows.empty())
        return false;
    const ListRow& first = rows.front();
    if (c.grouping == Grouping::Goods)
        return !first.goods.isEmpty();
    if (c.grouping == Grouping::Slip || c.kind != ListKind::Outstanding)
        return !first.slipNull;
    return true;
}

} // namespace ledgerlist
