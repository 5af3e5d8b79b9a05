#pragma once

#include "BulkInsert.h"

#include <core/Database.h>
#include <core/Schema.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVariant>

namespace storedb {

// Rows for every field of one table, written in batches through BulkInsert. A field a row
// leaves unset is NULL, a Boolean field false. Values are converted to the field's type (a number
// given for a text field becomes its decimal text), so callers need not track the schema's types.
class TableWriter {
public:
    // Throws ToolError when the schema has no such table.
    TableWriter(const core::Database& db, const QString& tableName);

    // The column of a field; throws ToolError when the table has no such field.
    int column(const QString& field) const;

    void beginRow();
    void set(int column, qint64 value);
    void set(int column, const QString& value);
    void set(int column, const QDate& value);
    void set(int column, const QDateTime& value);
    // Ends the row; writes a batch when one is full. Throws DbError.
    void endRow();
    // Writes the rows still held.
    void finish();

    qint64 rows() const { return m_rows; }
    const core::schema::Table& table() const { return *m_table; }

private:
    static const core::schema::Table& lookup(const QString& name);
    QVariant& cell(int column) {
        m_set[column] = true;
        return m_row[column];
    }

    const core::schema::Table* m_table;
    QList<QVariant> m_defaults;
    BulkInsert m_bulk;
    // A batch of rows, kept allocated: each row's cells are overwritten; those a row leaves unset are
    // put back to their default when it ends.
    QList<QVariant> m_values;
    QVariant* m_row = nullptr; // the row being filled
    QList<bool> m_set;
    int m_held = 0;
    qint64 m_rows = 0;
};

} // namespace storedb
