/*
 * Maps Hattyu columns to OrderRow members through one table. OrderRowReader resolves the column
 * positions once from a result's record, then read fills a row from them and notes which fields
 * held a value. The table index links everything: it numbers the column positions and the held
 * bits alike, so holds can answer by field name.
 */
#include "OrderRow.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <iterator>
#include <variant>

namespace orders {

namespace {

using Member = std::variant<qint64 OrderRow::*, QString OrderRow::*, QDate OrderRow::*>;

// The fields of OrderRow and the Hattyu fields they hold.
struct Field {
    const char16_t* name;
    Member member;
};
// Reordering entries is harmless, since positions and bits are both derived from this table while
// the program runs.
const Field fields[] = {
    {u"処理ナンバー", &OrderRow::processingNumber},
    {u"発注番号", &OrderRow::slipNumber},
    {u"ＪＡＮ", &OrderRow::jan},
    {u"商品コード", &OrderRow::goodsCode},
    {u"インストアコード", &OrderRow::instore},
    {u"バーコード", &OrderRow::barcode},
    {u"型番1", &OrderRow::model1},
    {u"型番2", &OrderRow::model2},
    {u"商品名", &OrderRow::name},
    {u"メーカーコード", &OrderRow::makerCode},
    {u"メーカー名", &OrderRow::makerName},
    {u"仕入先コード", &OrderRow::supplierCode},
    {u"仕入先名", &OrderRow::supplierName},
    {u"担当者", &OrderRow::staff},
    {u"納入先店舗コード", &OrderRow::deliveryShop},
    {u"自店コード", &OrderRow::ownShop},
    {u"取込日", &OrderRow::importDay},
    {u"発注日", &OrderRow::orderDay},
    {u"仕入日", &OrderRow::purchaseDay},
    {u"入荷予定日", &OrderRow::deliveryDay},
    {u"発注数", &OrderRow::ordered},
    {u"発注単価", &OrderRow::unitPrice},
    {u"発注金額", &OrderRow::orderAmount},
    {u"今回仕入数", &OrderRow::received},
    {u"今回仕入金額", &OrderRow::receivedAmount},
    {u"合計仕入数", &OrderRow::totalReceived},
    {u"合計仕入金額", &OrderRow::totalReceivedAmount},
    {u"レジ番号", &OrderRow::registerNumber},
    {u"行番号", &OrderRow::line},
};
// The bit set and the position array are sized by FieldCount, so a new entry must raise it too.
static_assert(std::size(fields) == OrderRow::FieldCount);

} // namespace

bool OrderRow::holds(QStringView field) const {
    for (size_t i = 0; i < std::size(fields); ++i)
        if (field == QStringView(fields[i].name))
            return m_held[i];
    // A name not in the table gives false, just like a field that was not selected or was NULL.
    return false;
}

OrderRowReader::OrderRowReader(const QSqlRecord& record) {
    // indexOf gives -1 for a column the statement did not select, and read skips those.
    for (size_t i = 0; i < std::size(fields); ++i)
        m_column[i] = record.indexOf(QString::fromUtf16(fields[i].name));
}

OrderRow OrderRowReader::read(const QSqlQuery& q) const {
    OrderRow r;
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (m_column[i] < 0)
            continue;
        const QVariant v = q.value(m_column[i]);
        // A NULL leaves the member at its default and its bit unset, which lets holds tell NULL
        // from a stored 0.
        if (v.isNull())
            continue;
        r.m_held[i] = true;
        // The variant's pointer type decides the conversion at compile time; the last branch
        // serves QDate, so a further member type would need its own branch.
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(r.*member)>;
                if constexpr (std::is_same_v<T, qint64>)
                    r.*member = v.toLongLong();
                else if constexpr (std::is_same_v<T, QString>)
                    r.*member = v.toString();
                else
                    r.*member = v.toDate();
            },
            fields[i].member);
    }
    return r;
}

} // namespace orders
