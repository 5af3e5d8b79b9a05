#include "SlipReader.h"

#include "SlipList.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace formprint {

namespace {

QString text(const QSqlQuery& q, const QString& field) {
    return q.value(field).toString();
}

qint64 number(const QSqlQuery& q, const QString& field) {
    return q.value(field).toLongLong();
}

// A staff code as the staff table keys it: the text of a whole number ("007" is 7); nullopt
// for anything else.
std::optional<qint64> staffKey(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

SlipSource SlipReader::read(const QString& slipNo, const std::optional<QString>& maker) const {
    const QString columns = u"発注番号, ＪＡＮ, 商品コード, インストアコード, バーコード, 型番1, 商品名, "
                            "メーカー名, 発注数, 発注単価, 発注金額, 今回仕入数, 今回仕入金額, 仕入先コード, "
                            "仕入先名, 入荷予定日, 納入先店舗コード, 自店コード, 担当者"_s;
    std::vector<std::pair<QString, QVariant>> params{{u":SlipNo"_s, slipNo}};
    QString where = u"発注番号 = :SlipNo"_s;
    if (maker) {
        where += u" AND "_s + makerGroupSql() + u" = :Maker"_s;
        params.emplace_back(u":Maker"_s, *maker);
    }
    QSqlQuery q = m_db.exec(
        u"SELECT "_s + columns + u" FROM Hattyu WHERE "_s + where + u" ORDER BY 処理ナンバー"_s, params);

    SlipSource s;
    bool first = true;
    QVariant supplierCode, deliveryCode, ownCode, staff;
    while (q.next()) {
        if (first) {
            first = false;
            s.slipNo = text(q, u"発注番号"_s);
            s.supplierName = text(q, u"仕入先名"_s);
            s.deliveryDate = q.value(u"入荷予定日"_s).toDate();
            supplierCode = q.value(u"仕入先コード"_s);
            deliveryCode = q.value(u"納入先店舗コード"_s);
            ownCode = q.value(u"自店コード"_s);
            staff = q.value(u"担当者"_s);
        }
        SlipLineRow r;
        r.jan = text(q, u"ＪＡＮ"_s);
        r.goodsCode = text(q, u"商品コード"_s);
        r.instoreCode = text(q, u"インストアコード"_s);
        r.barcode = text(q, u"バーコード"_s);
        r.kataban1 = text(q, u"型番1"_s);
        r.name = text(q, u"商品名"_s);
        r.maker = text(q, u"メーカー名"_s);
        r.ordered = number(q, u"発注数"_s);
        r.price = number(q, u"発注単価"_s);
        r.amount = number(q, u"発注金額"_s);
        r.received = number(q, u"今回仕入数"_s);
        r.receivedAmount = number(q, u"今回仕入金額"_s);
        s.lines.append(r);
    }
    if (first)
        return s;

    if (!supplierCode.isNull()) {
        QSqlQuery m = m_db.exec(u"SELECT 郵便番号, 住所１, 住所２, 仕入先担当, ＴＥＬ, ＦＡＸ FROM Shiire "
                                "WHERE 仕入先コード = :Code"_s,
                                {{u":Code"_s, supplierCode.toLongLong()}});
        if (m.next())
            s.supplier = SupplierBlock{m.value(0).toString(), m.value(1).toString(), m.value(2).toString(),
                                       m.value(3).toString(), m.value(4).toString(), m.value(5).toString()};
    }
    if (!deliveryCode.isNull())
        s.deliveryShop = shop(deliveryCode.toString());
    if (!ownCode.isNull())
        s.ownShop = shop(ownCode.toString());
    if (const auto key = staffKey(staff.toString())) {
        const QVariant name =
            m_db.scalar(u"SELECT 担当者名 FROM Staff WHERE 担当者コード = :Code"_s, {{u":Code"_s, *key}});
        if (name.isValid())
            s.staffName = name.toString();
    }
    return s;
}

std::optional<ShopBlock> SlipReader::shop(const QString& code) const {
    QSqlQuery m = m_db.exec(u"SELECT ＳＨＯＰコード, 店舗名, 郵便番号, 住所, ＴＥＬ, 通信用ＴＥＬ FROM Shop "
                            "WHERE ＳＨＯＰコード = :Code"_s,
                            {{u":Code"_s, code}});
    if (!m.next())
        return std::nullopt;
    return ShopBlock{m.value(0).toString(), m.value(1).toString(), m.value(2).toString(),
                     m.value(3).toString(), m.value(4).toString(), m.value(5).toString()};
}

} // namespace formprint
