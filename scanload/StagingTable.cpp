/*
 * Keeps the staging table Scanload: rows are queued and written in batches, read back as rows,
 * sums or counts, and marked with a slip number once ordered. A row is open while its 反映伝票番号 is
 * NULL, and the queries for open goods, the reopening and the marking all rest on that test.
 * Queued rows are invisible to the queries until flush() has run. The two methods working on a
 * slip's goods and prices share runOverKeys().
 */
#include "StagingTable.h"

#include <core/Schema.h>

#include <QStringList>
#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

// The text depends on the row count alone, so full batches share one statement. The eight columns
// stand in the order in which write() binds them; zero rows would leave VALUES without a list.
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

// The queue is emptied as well; otherwise a later flush() would write rows queued before the
// clearing.
void StagingTable::clear() {
    m_pending.clear();
    m_db.exec(u"DELETE FROM Scanload"_s);
}

void StagingTable::append(const StagedRow& row) {
    m_pending.push_back(row);
    // With 500 rows per batch, 1,200 appended rows make two statements here and leave 200 for
    // flush().
    if (m_pending.size() >= size_t(BatchRows)) {
        write(m_pending);
        m_pending.clear();
    }
}

// Needed after the last append(), since a batch that is not full stays in memory until then.
void StagingTable::flush() {
    if (m_pending.empty())
        return;
    write(m_pending);
    m_pending.clear();
}

void StagingTable::write(const std::vector<StagedRow>& rows) {
    core::FastStatement& q = m_db.fastStatement(insertStatement(qsizetype(rows.size())));
    // One parameter number runs through all rows: with eight values a row, the second row starts
    // at parameter 9.
    int i = 1;
    for (const StagedRow& r : rows) {
        q.bind(i++, r.supplier);
        q.bind(i++, r.goodsCode);
        q.bind(i++, r.quantity);
        q.bind(i++, r.price);
        q.bind(i++, r.amount);
        q.bind(i++, r.textKind);
        q.bind(i++, r.importedOn);
        // A null QString is bound as NULL, whereas an empty one that is not null could be stored
        // as a text, and the row would then fail the IS NULL tests for open rows.
        q.bind(i++, r.orderedIn.isEmpty() ? QString() : r.orderedIn); // NULL while open
    }
    q.exec();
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

// Price and day belong to the grouping, so goods staged at two prices or on two days show as
// separate lines.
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

// The cast brings the sum back to a 64-bit integer, because SUM may return a wider type depending
// on the engine. Goods without an open row have no entry in the result.
QHash<QString, qint64> StagingTable::openQuantities() const {
    QSqlQuery q = m_db.exec(u"SELECT 商品コード, CAST(SUM(数量) AS BIGINT) FROM Scanload"
                            u" WHERE 反映伝票番号 IS NULL GROUP BY 商品コード"_s);
    QHash<QString, qint64> out;
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toLongLong());
    return out;
}

StagedCounts StagingTable::counts() const {
    // COUNT of a column skips NULL, so the second count is the ordered rows: 10 rows with 4 slip
    // numbers leave 6 open.
    QSqlQuery q = m_db.exec(u"SELECT COUNT(*), COUNT(反映伝票番号) FROM Scanload"_s);
    StagedCounts c;
    if (q.next()) {
        c.rows = q.value(0).toLongLong();
        c.open = c.rows - q.value(1).toLongLong();
    }
    return c;
}

// One open row is enough to refuse. An empty table passes that check, but the update then changes
// no row and the result is false too.
bool StagingTable::reopenAll() {
    if (m_db.scalar(u"SELECT 1 FROM Scanload WHERE 反映伝票番号 IS NULL LIMIT 1"_s).isValid())
        return false;
    return m_db.exec(u"UPDATE Scanload SET 反映伝票番号 = NULL"_s).numRowsAffected() > 0;
}

// Needs at least one key, since the padding below takes the last one; both callers check this
// first. The head must already contain a WHERE, because the key condition is joined to it with
// AND. The statement returned has been run but not finished.
core::FastStatement& StagingTable::runOverKeys(const QString& head, const QList<QVariant>& headValues,
                                               const std::vector<std::pair<QString, qint64>>& keys,
                                               const QString& tail) const {
    QString set;
    size_t n = keys.size();
    const bool arrays = m_db.dialect().unnestsArrays();
    if (arrays) {
        // One text for any number of keys: the codes and the prices as two arrays.
        set = u"(SELECT * FROM unnest(CAST(? AS TEXT[]), CAST(? AS BIGINT[])))"_s;
    } else {
        // A power of two of pairs, the last one repeated: a few statement texts serve every slip.
        n = 1;
        // Five keys give n = 8: pairs six to eight repeat the fifth key, which changes nothing in
        // an IN list.
        while (n < keys.size())
            n *= 2;
        QStringList pairs;
        for (size_t i = 0; i < n; ++i)
            pairs << u"(?, ?)"_s;
        set = u"(VALUES "_s + pairs.join(u", "_s) + u")"_s;
    }
    core::FastStatement& q = m_db.fastStatement(head + u" AND (商品コード, 単価) IN "_s + set + tail);
    int k = 1;
    for (const QVariant& v : headValues)
        q.bindValue(k++, v);
    if (arrays) {
        QList<QVariant> codes, prices;
        for (const auto& [code, price] : keys) {
            codes << code;
            prices << price;
        }
        q.bind(k++, core::arrayLiteral(codes));
        q.bind(k++, core::arrayLiteral(prices));
    } else {
        for (size_t i = 0; i < n; ++i) {
            // Past the last key the index stays on it, filling the padded pairs.
            const auto& [code, price] = keys[std::min(i, keys.size() - 1)];
            q.bind(k++, code);
            q.bind(k++, price);
        }
    }
    q.exec();
    return q;
}

// Keys without open rows are missing from the result, so it can be shorter than the list of keys,
// and its order is left to the database.
std::vector<OpenGroup> StagingTable::openGroups(qint64 supplier,
                                                const std::vector<std::pair<QString, qint64>>& keys) const {
    std::vector<OpenGroup> out;
    if (keys.empty())
        return out;
    core::FastStatement& q =
        runOverKeys(u"SELECT 商品コード, 単価, CAST(SUM(数量) AS BIGINT), CAST(SUM(合計金額) AS BIGINT),"
                    u" MIN(テキスト種別), MIN(テキスト取込日) FROM Scanload"
                    u" WHERE 反映伝票番号 IS NULL AND 仕入先コード = ?"_s,
                    {supplier}, keys, u" GROUP BY 商品コード, 単価"_s);
    while (q.next())
        out.push_back({q.text(0), q.int64(1), q.int64(2), q.int64(3), int(q.int64(4)), q.date(5)});
    q.finish();
    return out;
}

// Sorts the takes into whole and partial groups, then changes each kind with one pass over its
// keys. The takes must describe the groups as they are open now: the rest of a partial take is
// calculated from the group's sums, not read again from the table.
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
        // The rest stays open with what the slip did not take: from 10 pieces worth 1,000, a take
        // of 4 worth 400 leaves 6 worth 600. The two rows together keep the group's sums.
        rows.push_back({supplier,
                        g.goodsCode,
                        g.quantity - t.quantity,
                        g.price,
                        g.amount - t.amount,
                        g.textKind,
                        g.importedOn,
                        {}});
    }
    // The IS NULL condition keeps rows of the same goods and price that an earlier slip ordered
    // from getting this slip's number.
    if (!whole.empty())
        runOverKeys(u"UPDATE Scanload SET 反映伝票番号 = ? WHERE 反映伝票番号 IS NULL AND 仕入先コード = ?"_s,
                    {slipNumber, supplier}, whole)
            .finish();
    // The delete must come before the insert: the new open row has the same supplier, goods and
    // price and would be deleted with the old ones. write() is called directly, so rows queued by
    // append() are not touched.
    if (!part.empty()) {
        runOverKeys(u"DELETE FROM Scanload WHERE 反映伝票番号 IS NULL AND 仕入先コード = ?"_s, {supplier},
                    part)
            .finish();
        write(rows);
    }
}

} // namespace scanload
