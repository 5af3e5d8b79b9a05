#pragma once

#include "BulkInsert.h"

#include <core/Database.h>
#include <core/Schema.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVariant>

#include <functional>
#include <memory>

namespace storedb {

// Rows for every field of one table, collected in blocks. A field a row leaves unset is NULL, a
// Boolean field false. Values are converted to the field's type (a number given for a text field
// becomes its decimal text), so callers need not track the schema's types.
class TableWriter {
public:
    // Takes a full block: values row after row in field order, rows of them. The sink may take the
    // list away (leaving another one, or an empty one, in its place).
    using Sink = std::function<void(QList<QVariant>& values, int rows)>;

    // Blocks go to the sink. Throws ToolError when the schema has no such table.
    TableWriter(const QString& tableName, int blockRows, Sink sink);
    // Blocks are written straight into the database through BulkInsert.
    TableWriter(const core::Database& db, const QString& tableName);
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    // The names of a table's fields in table order: the columns of its rows.
    static QStringList fieldNames(const core::schema::Table& table);

    // The column of a field; throws ToolError when the table has no such field.
    int column(const QString& field) const;

    void beginRow();
    void set(int column, qint64 value);
    void set(int column, const QString& value);
    void set(int column, const QDate& value);
    void set(int column, const QDateTime& value);
    // Ends the row; hands the block on when it is full. Throws what the sink throws.
    void endRow();
    // Hands on the rows still held.
    void finish();

    qint64 rows() const { return m_rows; }
    const core::schema::Table& table() const { return *m_table; }

private:
    static const core::schema::Table& lookup(const QString& name);
    QVariant& cell(int column) {
        m_set[column] = true;
        return m_row[column];
    }
    void fillDefaults();

    const core::schema::Table* m_table;
    QList<QVariant> m_defaults;
    std::unique_ptr<BulkInsert> m_bulk;
    int m_blockRows = 1;
    Sink m_sink;
    // A block of rows, kept allocated: each row's cells are overwritten; those a row leaves unset
    // are put back to their default when it ends.
    QList<QVariant> m_values;
    QVariant* m_row = nullptr; // the row being filled
    QList<bool> m_set;
    int m_held = 0;
    qint64 m_rows = 0;
};

} // namespace storedb
