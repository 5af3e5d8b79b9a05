/*
 * Collects rows in one flat list of cells and hands it to a sink block by block. For each row the
 * caller runs beginRow(), some set() calls and endRow(), and after the last row finish(), since a
 * partly filled block is not handed on by itself. The list is reused between blocks, so m_set
 * records which cells the current row wrote.
 */
#include "TableWriter.h"

#include "ToolError.h"
#include "ValueParser.h"

namespace storedb {

using core::schema::Field;

QStringList TableWriter::fieldNames(const core::schema::Table& t) {
    QStringList names;
    for (const Field& f : t.fields)
        names << f.name;
    return names;
}

const core::schema::Table& TableWriter::lookup(const QString& name) {
    const core::schema::Table* t = core::schema::table(name);
    if (!t)
        throw ToolError(QStringLiteral("there is no table %1").arg(name));
    return *t;
}

TableWriter::TableWriter(const QString& tableName, int blockRows, Sink sink)
    : m_table(&lookup(tableName)), m_blockRows(qMax(1, blockRows)), m_sink(std::move(sink)) {
    for (const Field& f : m_table->fields)
        m_defaults << (f.type == Field::Type::Boolean ? QVariant(false) : ValueParser::null(f.type));
    m_set.fill(false, m_defaults.size());
    fillDefaults();
}

// Delegates with a block of one row because the real batch size is known only once BulkInsert
// exists; the block is then filled again at that size. The sink captures this, which holds because
// the class cannot be copied.
TableWriter::TableWriter(const core::Database& db, const QString& tableName) : TableWriter(tableName, 1, {}) {
    m_bulk = std::make_unique<BulkInsert>(db, *m_table, fieldNames(*m_table));
    m_blockRows = m_bulk->batchRows();
    m_sink = [this](QList<QVariant>& values, int rows) { m_bulk->insert(values, rows); };
    fillDefaults();
}

void TableWriter::fillDefaults() {
    m_values.clear();
    m_values.reserve(m_defaults.size() * m_blockRows);
    for (int r = 0; r < m_blockRows; ++r)
        m_values.append(m_defaults);
}

int TableWriter::column(const QString& field) const {
    for (qsizetype i = 0; i < m_table->fields.size(); ++i)
        if (m_table->fields.at(i).name == field)
            return int(i);
    throw ToolError(QStringLiteral("table %1 has no field %2").arg(m_table->name, field));
}

void TableWriter::beginRow() {
    // Taken anew for each row, as the sink may have replaced the list. With 3 fields and 2 rows
    // held, the row starts at cell 6.
    m_row = m_values.data() + qsizetype(m_held) * m_defaults.size();
}

// Whole values are assigned: QVariant::setValue() on a typed NULL keeps it NULL in this Qt.
void TableWriter::set(int column, qint64 value) {
    if (m_table->fields.at(column).type == Field::Type::Text)
        cell(column) = QVariant(QString::number(value));
    else
        cell(column) = QVariant(value);
}

void TableWriter::set(int column, const QString& value) {
    // Text that does not parse as a number is stored as 0.
    if (m_table->fields.at(column).type == Field::Type::Integer)
        cell(column) = QVariant(value.toLongLong());
    else
        cell(column) = QVariant(value);
}

void TableWriter::set(int column, const QDate& value) {
    cell(column) = QVariant(value);
}

void TableWriter::set(int column, const QDateTime& value) {
    cell(column) = QVariant(value);
}

void TableWriter::endRow() {
    for (qsizetype c = 0; c < m_set.size(); ++c) {
        // A cell not set in this row may still hold a value from an earlier block, so it gets its
        // default back.
        if (m_set.at(c))
            m_set[c] = false;
        else
            m_row[c] = m_defaults.at(c);
    }
    ++m_held;
    if (m_held == m_blockRows)
        finish();
}

void TableWriter::finish() {
    if (m_held > 0) {
        const int rows = m_held;
        // Reset before the sink runs: if it throws, a later finish() does not hand on the same
        // rows again, and m_rows counts only rows the sink accepted.
        m_held = 0;
        // The list keeps its full block size even when fewer rows are held; cells past the given
        // row count are leftovers.
        m_sink(m_values, rows);
        m_rows += rows;
        // A changed size means the sink took the list away; otherwise the old cells stay and are
        // overwritten.
        if (m_values.size() != m_defaults.size() * m_blockRows)
            fillDefaults();
    }
}

} // namespace storedb
