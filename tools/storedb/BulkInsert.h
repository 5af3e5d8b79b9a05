#pragma once

#include <core/Database.h>
#include <core/Schema.h>

#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace storedb {

// Writes many rows into one table with prepared INSERT statements whose values are all bound
// parameters: on PostgreSQL multi-row statements (a full batch reuses one prepared statement, only
// a shorter last batch prepares a second), on SQLite one prepared row statement run for each row.
// Runs inside the caller's transaction.
class BulkInsert {
public:
    // fields: the columns each row gives, in this order (names of the table's fields).
    BulkInsert(const core::Database& db, const core::schema::Table& table, const QStringList& fields);

    int columns() const { return int(m_fields.size()); }
    // Rows one statement carries: on PostgreSQL as many as its limit of bound values allows, at most
    // 500; on SQLite 1.
    int batchRows() const { return m_batchRows; }

    // Writes rows given as values row after row in field order (a multiple of columns()); with
    // rows, only that many of them. Throws DbError with the engine's text.
    void insert(const QList<QVariant>& values, int rows = -1);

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
