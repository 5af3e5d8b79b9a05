#include "StagingTable.h"

#include <core/Schema.h>

#include <QStringList>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

QString insertStatement(qsizetype rows) {
    QStringList values;
    values.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i)
        values << u"(?, ?, ?, ?, ?, ?, ?)"_s;
    return u"INSERT INTO Scanload (仕入先コード, 商品コード, 数量, 単価, 合計金額, テキスト種別, "
           u"テキスト取込日) "
           u"VALUES "_s +
           values.join(u", "_s);
}

} // namespace

bool StagingTable::exists() const {
    return !core::schema::missingTables(m_db).contains(u"Scanload"_s);
}

void StagingTable::ensure() {
    if (!exists())
        core::schema::create(m_db);
}

void StagingTable::clear() {
    m_pending.clear();
    m_db.exec(u"DELETE FROM Scanload"_s);
}

void StagingTable::append(const StagedRow& row) {
    m_pending.push_back(row);
    if (m_pending.size() >= size_t(BatchRows)) {
        write(m_pending, m_fullBatch);
        m_pending.clear();
    }
}

void StagingTable::flush() {
    if (m_pending.empty())
        return;
    std::optional<QSqlQuery> once;
    write(m_pending, once);
    m_pending.clear();
}

void StagingTable::write(const std::vector<StagedRow>& rows, std::optional<QSqlQuery>& slot) {
    if (!slot)
        slot = m_db.prepare(insertStatement(qsizetype(rows.size())));
    QSqlQuery& q = *slot;
    int i = 0;
    for (const StagedRow& r : rows) {
        q.bindValue(i++, r.supplier);
        q.bindValue(i++, r.goodsCode);
        q.bindValue(i++, r.quantity);
        q.bindValue(i++, r.price);
        q.bindValue(i++, r.amount);
        q.bindValue(i++, qint64(r.textKind));
        q.bindValue(i++, r.importedOn);
    }
    core::Database::run(q);
    q.finish();
}

std::vector<StagedRow> StagingTable::rows() const {
    QSqlQuery q =
        m_db.exec(u"SELECT 仕入先コード, 商品コード, 数量, 単価, 合計金額, テキスト種別, テキスト取込日 "
                  u"FROM Scanload"_s);
    std::vector<StagedRow> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(),
                       q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toInt(),
                       q.value(6).toDate()});
    return out;
}

std::vector<StagedSummary> StagingTable::summary() const {
    QSqlQuery q = m_db.exec(u"SELECT s.仕入先コード, s.商品コード, g.商品名, s.単価, SUM(s.数量), "
                            u"SUM(s.合計金額), s.テキスト取込日 "
                            u"FROM Scanload s INNER JOIN GoodsMst g ON g.商品コード = s.商品コード "
                            u"GROUP BY s.仕入先コード, s.商品コード, g.商品名, s.単価, s.テキスト取込日 "
                            u"ORDER BY s.仕入先コード, s.商品コード, s.単価, s.テキスト取込日"_s);
    std::vector<StagedSummary> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong(),
                       q.value(6).toDate()});
    return out;
}

} // namespace scanload
