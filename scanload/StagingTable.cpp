#include "StagingTable.h"

#include <core/Schema.h>

#include <QStringList>
#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

QString insertStatement(qsizetype rows) {
    QStringList values;
    values.reserve(rows);
    for (qsizetype i = 0; i < rows; ++i)
        values << u"(?, ?, ?, ?, ?, ?, ?, ?)"_s;
    return u"INSERT INTO Scanload (仕入先コード, 商品コード, 数量, 単価, 合計金額, テキスト種別, "
           u"テキスト取込日, 反映伝票番号) "
           u"VALUES "_s +
           values.join(u", "_s);
}

QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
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
        q.bindValue(i++, r.orderedIn.isEmpty() ? QString() : r.orderedIn); // NULL while open
    }
    core::Database::run(q);
    q.finish();
}

std::vector<StagedRow> StagingTable::rows() const {
    QSqlQuery q = m_db.exec(u"SELECT 仕入先コード, 商品コード, 数量, 単価, 合計金額, テキスト種別, "
                            u"テキスト取込日, 反映伝票番号 FROM Scanload"_s);
    std::vector<StagedRow> out;
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(),
                       q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toInt(),
                       q.value(6).toDate(), textOf(q.value(7))});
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

QHash<QString, qint64> StagingTable::openQuantities() const {
    QSqlQuery q = m_db.exec(u"SELECT 商品コード, CAST(SUM(数量) AS BIGINT) FROM Scanload"
                            u" WHERE 反映伝票番号 IS NULL GROUP BY 商品コード"_s);
    QHash<QString, qint64> out;
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toLongLong());
    return out;
}

StagedCounts StagingTable::counts() const {
    QSqlQuery q = m_db.exec(u"SELECT COUNT(*), COUNT(反映伝票番号) FROM Scanload"_s);
    StagedCounts c;
    if (q.next()) {
        c.rows = q.value(0).toLongLong();
        c.open = c.rows - q.value(1).toLongLong();
    }
    return c;
}

bool StagingTable::reopenAll() {
    if (m_db.scalar(u"SELECT 1 FROM Scanload WHERE 反映伝票番号 IS NULL LIMIT 1"_s).isValid())
        return false;
    return m_db.exec(u"UPDATE Scanload SET 反映伝票番号 = NULL"_s).numRowsAffected() > 0;
}

QSqlQuery& StagingTable::runOverKeys(const QString& head, const QList<QVariant>& headValues,
                                     const std::vector<std::pair<QString, qint64>>& keys,
                                     const QString& tail) const {
    QList<QVariant> values = headValues;
    QString set;
    if (m_db.dialect().unnestsArrays()) {
        // One text for any number of keys: the codes and the prices as two arrays.
        QList<QVariant> codes, prices;
        for (const auto& [code, price] : keys) {
            codes << code;
            prices << price;
        }
        values << core::arrayLiteral(codes) << core::arrayLiteral(prices);
        set = u"(SELECT * FROM unnest(CAST(? AS TEXT[]), CAST(? AS BIGINT[])))"_s;
    } else {
        // A power of two of pairs, the last one repeated: a few statement texts serve every slip.
        size_t n = 1;
        while (n < keys.size())
            n *= 2;
        QStringList pairs;
        for (size_t i = 0; i < n; ++i) {
            const auto& [code, price] = keys[std::min(i, keys.size() - 1)];
            pairs << u"(?, ?)"_s;
            values << code << price;
        }
        set = u"(VALUES "_s + pairs.join(u", "_s) + u")"_s;
    }
    QSqlQuery& q = m_db.statement(head + u" AND (商品コード, 単価) IN "_s + set + tail);
    for (int i = 0; i < int(values.size()); ++i)
        q.bindValue(i, values[i]);
    core::Database::run(q);
    return q;
}

std::vector<OpenGroup> StagingTable::openGroups(qint64 supplier,
                                                const std::vector<std::pair<QString, qint64>>& keys) const {
    std::vector<OpenGroup> out;
    if (keys.empty())
        return out;
    QSqlQuery& q =
        runOverKeys(u"SELECT 商品コード, 単価, CAST(SUM(数量) AS BIGINT), CAST(SUM(合計金額) AS BIGINT),"
                    u" MIN(テキスト種別), MIN(テキスト取込日) FROM Scanload"
                    u" WHERE 反映伝票番号 IS NULL AND 仕入先コード = ?"_s,
                    {supplier}, keys, u" GROUP BY 商品コード, 単価"_s);
    while (q.next())
        out.push_back({textOf(q.value(0)), q.value(1).toLongLong(), q.value(2).toLongLong(),
                       q.value(3).toLongLong(), q.value(4).toInt(), q.value(5).toDate()});
    q.finish();
    return out;
}

void StagingTable::markOrdered(qint64 supplier, const std::vector<GroupTake>& takes,
                               const QString& slipNumber) {
    std::vector<std::pair<QString, qint64>> whole, part;
    std::vector<StagedRow> rows;
    for (const GroupTake& t : takes) {
        const OpenGroup& g = t.group;
        if (t.whole) {
            whole.emplace_back(g.goodsCode, g.price);
            continue;
        }
        part.emplace_back(g.goodsCode, g.price);
        rows.push_back(
            {supplier, g.goodsCode, t.quantity, g.price, t.amount, g.textKind, g.importedOn, slipNumber});
        rows.push_back({supplier,
                        g.goodsCode,
                        g.quantity - t.quantity,
                        g.price,
                        g.amount - t.amount,
                        g.textKind,
                        g.importedOn,
                        {}});
    }
    if (!whole.empty())
        runOverKeys(u"UPDATE Scanload SET 反映伝票番号 = ? WHERE 反映伝票番号 IS NULL AND 仕入先コード = ?"_s,
                    {slipNumber, supplier}, whole)
            .finish();
    if (!part.empty()) {
        runOverKeys(u"DELETE FROM Scanload WHERE 反映伝票番号 IS NULL AND 仕入先コード = ?"_s, {supplier},
                    part)
            .finish();
        std::optional<QSqlQuery> once;
        write(rows, once);
    }
}

} // namespace scanload
