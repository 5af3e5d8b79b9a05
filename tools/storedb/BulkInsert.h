#pragma once

#include <core/Database.h>
#include <core/Schema.h>

#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace storedb {

// Writes many rows into one table with multi-row INSERT statements whose values are all bound
// parameters. A full batch reuses one prepared statement; only a shorter last batch prepares a
// second one. Runs inside the caller's transaction.
class BulkInsert {
public:
    // fields: the columns each row gives, in this order (names of the table's fields).
    BulkInsert(const core::Database& db, const core::schema::Table& table, const QStringList& fields);

    int columns() const { return int(m_fields.size()); }
    // Rows one statement carries: on PostgreSQL as many as its limit of bound values allows, on
    // SQLite about a thousand values' worth; at most 500.
    int batchRows() const { return m_batchRows; }

    // Writes rows given as values row after row in field order (a multiple of columns()). Throws
    // DbError with the engine's text.
    void insert(const QList<QVariant>& values);

private:
    QSqlQuery& statement(int rows);

    const core::Database& m_db;
    QString m_table;
    QStringList m_fields;
    QStringList m_names; // placeholders of a full batch
    int m_batchRows = 1;
    std::optional<QSqlQuery> m_full;
    std::optional<QSqlQuery> m_rest;
    int m_restRows = 0;
};

} // namespace storedb
