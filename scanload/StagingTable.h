#pragma once

#include <core/Database.h>

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <optional>
#include <vector>

namespace scanload {

// One row of the staging table Scanload.
struct StagedRow {
    qint64 supplier = 0; // 仕入先コード
    QString goodsCode;   // 商品コード: the goods master's code
    qint64 quantity = 0; // 数量
    qint64 price = 0;    // 単価
    qint64 amount = 0;   // 合計金額: 単価 × 数量
    int textKind = 0;    // テキスト種別: 0 handheld data, 1 reorder-point list
    QDate importedOn;    // テキスト取込日
    bool operator==(const StagedRow&) const = default;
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
// holds the transaction), read by the staging data view.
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
    // The staging data view's rows, ordered by supplier, goods code, price and day.
    std::vector<StagedSummary> summary() const;

private:
    void write(const std::vector<StagedRow>& rows, std::optional<QSqlQuery>& slot);

    core::Database& m_db;
    std::vector<StagedRow> m_pending;
    std::optional<QSqlQuery> m_fullBatch;
};

} // namespace scanload
