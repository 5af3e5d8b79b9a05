/*
 * Gathers what one printed slip needs from the database into a SlipSource. The slip's rows are
 * read first; the first row then supplies the slip-wide values and the codes by which the
 * supplier, shop and staff records are looked up. A lookup that finds no record leaves its part
 * unset, and the slip is returned without it.
 */
#include "SlipReader.h"

#include "SlipList.h"

#include <core/orders/OrderStore.h>

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace formprint {

namespace {

// A staff code as the staff table keys it: the text of a whole number ("007" is 7); nullopt
// for anything else.
std::optional<qint64> staffKey(const QString& text) {
    bool ok = false;
    // An empty text does not convert, so a slip without a staff code skips the staff query.
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

SlipSource SlipReader::read(const QString& slipNo, const std::optional<QString>& maker) const {
    QString condition;
    orders::OrderStore::Params params;
    if (maker) {
        // The list built its maker names with the same expression, so the full-width space finds
        // the lines whose maker is empty or NULL; comparing the bare column would miss them.
        condition = makerGroupSql() + u" = :Maker"_s;
        params.emplace_back(u":Maker"_s, *maker);
    }
    const std::vector<orders::OrderRow> rows = orders::OrderStore(m_db).slipRows(slipNo, condition, params);

    SlipSource s;
    // front() needs at least one row. The caller recognises a slip that is gone by its empty line
    // list.
    if (rows.empty())
        return s;
    const orders::OrderRow& first = rows.front();
    s.slipNo = first.slipNumber;
    s.supplierName = first.supplierName;
    s.deliveryDate = first.deliveryDay;
    for (const orders::OrderRow& row : rows) {
        SlipLineRow r;
        r.jan = row.jan;
        r.goodsCode = row.goodsCode;
        r.instoreCode = row.instore;
        r.barcode = row.barcode;
        r.kataban1 = row.model1;
        r.name = row.name;
        r.maker = row.makerName;
        r.ordered = row.ordered;
        r.price = row.unitPrice;
        r.amount = row.orderAmount;
        r.received = row.received;
        r.receivedAmount = row.receivedAmount;
        s.lines.append(r);
    }

    if (first.holds(u"仕入先コード")) {
        // The values are taken by position, so the order of the selected columns must stay that of
        // the SupplierBlock fields.
        QSqlQuery m = m_db.exec(u"SELECT 郵便番号, 住所１, 住所２, 仕入先担当, ＴＥＬ, ＦＡＸ FROM Shiire "
                                "WHERE 仕入先コード = :Code"_s,
                                {{u":Code"_s, first.supplierCode}});
        if (m.next())
            s.supplier = SupplierBlock{m.value(0).toString(), m.value(1).toString(), m.value(2).toString(),
                                       m.value(3).toString(), m.value(4).toString(), m.value(5).toString()};
    }
    if (first.holds(u"納入先店舗コード"))
        s.deliveryShop = shop(first.deliveryShop);
    if (first.holds(u"自店コード"))
        s.ownShop = shop(first.ownShop);
    if (const auto key = staffKey(first.staff)) {
        const QVariant name =
            m_db.scalar(u"SELECT 担当者名 FROM Staff WHERE 担当者コード = :Code"_s, {{u":Code"_s, *key}});
        // Without a valid name staffName stays unset, and the heading then leaves out the 担当：
        // caption too.
        if (name.isValid())
            s.staffName = name.toString();
    }
    return s;
}

// Serves both the delivery shop and the own shop; here too the column order must match the fields
// of ShopBlock.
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
