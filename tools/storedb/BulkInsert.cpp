#include "BulkInsert.h"

namespace storedb {

namespace {

// PostgreSQL refuses more than 65535 bound values in one statement.
constexpr int MaxBoundValues = 30000;
constexpr int MaxRows = 500;

QString placeholder(int i) {
    return QStringLiteral(":v%1").arg(i);
}

QString insertStatement(const QString& table, const QStringList& fields, int rows) {
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, fields.join(QStringLiteral(", ")));
    const int cols = int(fields.size());
    sql.reserve(sql.size() + rows * cols * 8);
    for (int r = 0; r < rows; ++r) {
        sql += r == 0 ? u"(" : u", (";
        for (int c = 0; c < cols; ++c) {
            if (c > 0)
                sql += u", ";
            sql += placeholder(r * cols + c);
        }
        sql += u')';
    }
    return sql;
}

} // namespace

BulkInsert::BulkInsert(const core::Database& db, const core::schema::Table& table, const QStringList& fields)
    : m_db(db), m_table(table.name), m_fields(fields) {
    // On PostgreSQL every statement is a round trip: many rows go in one. SQLite runs in-process, and
    // its driver's cost per bound value grows with the values of a statement: there one prepared row
    // statement run again and again is fastest.
    if (db.dialect().prefersMultiRowInsert())
        m_batchRows = qBound(1, MaxBoundValues / int(qMax<qsizetype>(1, fields.size())), MaxRows);
    // Bound by name: Qt formats a name for every value bound by position.
    for (int i = 0; i < m_batchRows * columns(); ++i)
        m_names << placeholder(i);
}

QSqlQuery& BulkInsert::statement(int rows) {
    if (rows == m_batchRows) {
        if (!m_full)
            m_full = m_db.prepare(insertStatement(m_table, m_fields, rows));
        return *m_full;
    }
    if (!m_rest || m_restRows != rows) {
        m_rest = m_db.prepare(insertStatement(m_table, m_fields, rows));
        m_restRows = rows;
    }
    return *m_rest;
}

void BulkInsert::insert(const QList<QVariant>& values, int rows) {
    const int cols = columns();
    const int total = rows >= 0 ? rows : int(values.size() / cols);
    for (int first = 0; first < total; first += m_batchRows) {
        const int rows = qMin(m_batchRows, total - first);
        QSqlQuery& q = statement(rows);
        const qsizetype base = qsizetype(first) * cols;
        for (int i = 0; i < rows * cols; ++i)
            q.bindValue(m_names.at(i), values.at(base + i));
        core::Database::run(q);
    }
}

} // namespace storedb
