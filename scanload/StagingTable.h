#pragma once

#include <core/Database.h>

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace scanload {

// One row of the staging table Scanload.
struct StagedRow {
    qint64 supplier = 0;    // 仕入先コード
    QString goodsCode;      // 商品コード: the goods master's code
    qint64 quantity = 0;    // 数量
    qint64 price = 0;       // 単価
    qint64 amount = 0;      // 合計金額: 単価 × 数量
    int textKind = 0;       // テキスト種別: 0 handheld data, 1 reorder-point list
    QDate importedOn;       // テキスト取込日
    QString orderedIn = {}; // 反映伝票番号: the slip that ordered the row; empty while it is not ordered
    bool operator==(const StagedRow&) const = default;
};

// How many rows the staging table holds, and how many of them are not ordered yet.
struct StagedCounts {
    qint64 rows = 0;
    qint64 open = 0;
    qint64 ordered() const { return rows - open; }
};

// The rows of a supplier, goods and unit price that are not ordered yet, summed.
struct OpenGroup {
    QString goodsCode;
    qint64 price = 0;
    qint64 quantity = 0;
    qint64 amount = 0;
    int textKind = 0; // the smallest of the rows
    QDate importedOn; // the earliest of the rows
    bool operator==(const OpenGroup&) const = default;
};

// What one slip orders of an open group: the group whole, or a part of it, the rest staying open.
struct GroupTake {
    OpenGroup group;     // the group as it is open now
    qint64 quantity = 0; // ordered by the slip
    qint64 amount = 0;   // the staged 合計金額 of that part
    bool whole = false;  // the slip orders the whole group
};

// One row of the staging data view: the staged rows of a supplier, goods, price and day summed,
// with the goods' name; staged goods missing from the master do not appear.
struct StagedSummary {
    qint64 supplier = 0;
    QString goodsCode;
    QString name;
    qint64 price = 0;
    qint64 quantity = 0;
    qint64 amount = 0;
    QDate importedOn;
    bool operator==(const StagedSummary&) const = default;
};

// The staging table: emptied for a new import, appended to in multi-row statements (the caller
// holds the transaction), read by the staging data view. The reflect orders the open rows (those
// without a slip number) and marks them in each slip's transaction, so the table always tells what
// is not ordered yet.
class StagingTable {
public:
    // Rows per INSERT statement: 7 values each, well below both engines' parameter limits.
    static constexpr int BatchRows = 500;

    explicit StagingTable(core::Database& db) : m_db(db) {}

    bool exists() const;
    // Creates the table when the database lacks it. Throws core::DbError.
    void ensure();
    // Removes every row. Throws core::DbError.
    void clear();

    // Queues a row; every BatchRows rows go to the table in one statement. Throws core::DbError.
    void append(const StagedRow& row);
    // Writes the queued rows. Throws core::DbError.
    void flush();

    // Every staged row in table order (for tests and the reflect step). Throws core::DbError.
    std::vector<StagedRow> rows() const;
    // The staging data view's rows, ordered by supplier, goods code, price and day; ordered rows
    // are shown as well. Throws core::DbError.
    std::vector<StagedSummary> summary() const;

    // The quantity of the rows not ordered yet, by goods code. Throws core::DbError.
    QHash<QString, qint64> openQuantities() const;
    // Rows in all and rows not ordered yet. Throws core::DbError.
    StagedCounts counts() const;
    // Makes every row open again, to be ordered anew, when no row is open: the caller's write
    // transaction holds the check and the change together. Returns whether rows were reopened.
    // Throws core::DbError.
    bool reopenAll();
    // The open groups of a supplier among the given goods and unit prices, in one statement.
    // Throws core::DbError.
    std::vector<OpenGroup> openGroups(qint64 supplier,
                                      const std::vector<std::pair<QString, qint64>>& keys) const;
    // Marks what a slip ordered, inside the slip's write transaction: the rows of a group taken
    // whole get the slip number; the open rows of a group taken in part become one row of the part,
    // marked, and one open row of the rest (the group's supplier, goods and price, its smallest
    // テキスト種別 and earliest テキスト取込日). Throws core::DbError.
    void markOrdered(qint64 supplier, const std::vector<GroupTake>& takes, const QString& slipNumber);

private:
    // The rows in one statement on the fast path (its text kept by the connection per row count).
    void write(const std::vector<StagedRow>& rows);
    // Runs "<head> AND (商品コード, 単価) IN (…)<tail>" over the keys, with the head's values first;
    // the caller reads the rows and finishes the statement.
    core::FastStatement& runOverKeys(const QString& head, const QList<QVariant>& headValues,
                                     const std::vector<std::pair<QString, qint64>>& keys,
                                     const QString& tail = {}) const;

    core::Database& m_db;
    std::vector<StagedRow> m_pending;
};

} // namespace scanload
