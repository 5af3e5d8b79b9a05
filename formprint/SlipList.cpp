#include "SlipList.h"

using namespace Qt::StringLiterals;

namespace formprint {

QString makerGroupSql() {
    return u"COALESCE(NULLIF(メーカー名, ''), '　')"_s;
}

QString SlipList::notFoundMessage(core::SlipKind kind) {
    return u"指定された日の「"_s + kindItemText(kind) + u"」はありません"_s;
}

QList<SlipListRow> SlipList::search(const QDate& day, core::SlipKind kind, bool perMaker) const {
    const QString prefix = day.toString(u"yyyyMMdd"_s) + core::kindDigit(kind);
    const QString sql =
        perMaker
            ? u"SELECT DISTINCT 発注番号, COALESCE(仕入先名, '') AS 仕入先名, %1 AS メーカー名 FROM Hattyu "
              "WHERE 発注番号 BETWEEN :FromNo AND :ToNo ORDER BY 1, 2, 3"_s.arg(makerGroupSql())
            : u"SELECT DISTINCT 発注番号, COALESCE(仕入先名, '') AS 仕入先名 FROM Hattyu "
              "WHERE 発注番号 BETWEEN :FromNo AND :ToNo ORDER BY 1, 2"_s;
    QSqlQuery q = m_db.exec(sql, {{u":FromNo"_s, prefix + u"0000"_s}, {u":ToNo"_s, prefix + u"9999"_s}});
    QList<SlipListRow> rows;
    while (q.next())
        rows.append(
            {q.value(0).toString(), q.value(1).toString(), perMaker ? q.value(2).toString() : QString()});
    return rows;
}

} // namespace formprint
