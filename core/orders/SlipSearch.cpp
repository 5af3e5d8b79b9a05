#include "SlipSearch.h"

#include <core/SlipNumber.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

QList<SlipSearchRow> rowsOf(QSqlQuery& q) {
    const QSqlRecord rec = q.record();
    const int no = rec.indexOf(u"発注番号"_s), name = rec.indexOf(u"仕入先名"_s),
              count = rec.indexOf(u"商品数"_s), amount = rec.indexOf(u"発注金額"_s);
    QList<SlipSearchRow> rows;
    while (q.next())
        rows.append({q.value(no).toString(), q.value(name).toString(), q.value(count).toLongLong(),
                     q.value(amount).toLongLong()});
    return rows;
}

} // namespace

QStringList SlipSearch::columnNames() {
    return {u"発注番号"_s, u"仕入先名"_s, u"商品数"_s, u"発注金額"_s};
}

QString SlipSearch::noOrdersMessage() {
    return u"入力した仕入先の発注はありません"_s;
}

QList<SlipSearchRow> SlipSearch::openOrders(const QString& supplierText) const {
    bool ok = false;
    const qint64 code = supplierText.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return {};
    QSqlQuery q =
        m_db.exec(u"SELECT 発注番号, 仕入先名, COUNT(*) AS 商品数, SUM(発注数 * 発注単価) AS 発注金額 "
                  "FROM Hattyu "
                  "WHERE 仕入先コード = :ShiireCode AND "_s +
                      core::kindCondition(core::SlipKind::Order) +
                      u" AND 発注数 - COALESCE(合計仕入数, 0) > 0 "
                      "GROUP BY 発注番号, 仕入先名 "
                      "ORDER BY 発注番号, 仕入先名"_s,
                  {{u":ShiireCode"_s, code}});
    return rowsOf(q);
}

QString SlipSearch::dayPattern(const QString& dayText) {
    return core::likeEscaped(dayText + core::kindDigit(core::SlipKind::Order)) + u'%';
}

QList<SlipSearchRow> SlipSearch::daySlips(const QString& dayText) const {
    // The LIKE keeps the match exact; the range on the same prefix lets the engine use the slip
    // number index (LIKE alone does not on SQLite, nor on PostgreSQL outside the C collation).
    // The order numbers of the day lie between the day + "0" and the day + "1", the next kind digit.
    const QString prefix = dayText + core::kindDigit(core::SlipKind::Order);
    QSqlQuery q =
        m_db.exec(u"SELECT 発注番号, 仕入先名, COUNT(*) AS 商品数, SUM(発注数 * 発注単価) AS 発注金額 "
                  "FROM Hattyu "
                  "WHERE 発注番号 >= :From AND 発注番号 < :Below "
                  "AND 発注番号 LIKE :Prefix ESCAPE '\\' "
                  "GROUP BY 発注番号, 仕入先名 "
                  "ORDER BY 発注番号, 仕入先名"_s,
                  {{u":From"_s, prefix},
                   {u":Below"_s, dayText + core::kindDigit(core::SlipKind::Cancelled)},
                   {u":Prefix"_s, dayPattern(dayText)}});
    return rowsOf(q);
}

} // namespace orders
