#include "TableWriter.h"

#include "ToolError.h"
#include "ValueParser.h"

namespace storedb {

using core::schema::Field;

namespace {

QStringList fieldNames(const core::schema::Table& t) {
    QStringList names;
    for (const Field& f : t.fields)
        names << f.name;
    return names;
}

} // namespace

const core::schema::Table& TableWriter::lookup(const QString& name) {
    const core::schema::Table* t = core::schema::table(name);
    if (!t)
        throw ToolError(QString::fromUtf8("テーブル %1 はありません").arg(name));
    return *t;
}

TableWriter::TableWriter(const core::Database& db, const QString& tableName)
    : m_table(&lookup(tableName)), m_bulk(db, *m_table, fieldNames(*m_table)) {
    for (const Field& f : m_table->fields)
        m_defaults << (f.type == Field::Type::Boolean ? QVariant(false) : ValueParser::null(f.type));
    m_values.reserve(m_defaults.size() * m_bulk.batchRows());
}

int TableWriter::column(const QString& field) const {
    for (qsizetype i = 0; i < m_table->fields.size(); ++i)
        if (m_table->fields.at(i).name == field)
            return int(i);
    throw ToolError(QString::fromUtf8("テーブル %1 に項目 %2 がありません").arg(m_table->name, field));
}

void TableWriter::beginRow() {
    const qsizetype base = m_values.size();
    m_values.append(m_defaults);
    m_row = m_values.data() + base;
}

// Whole values are assigned: QVariant::setValue() on a typed NULL keeps it NULL in this Qt.
void TableWriter::set(int column, qint64 value) {
    const Field& f = m_table->fields.at(column);
    if (f.type == Field::Type::Text)
        m_row[column] = QVariant(QString::number(value));
    else
        m_row[column] = QVariant(value);
}

void TableWriter::set(int column, const QString& value) {
    const Field& f = m_table->fields.at(column);
    if (f.type == Field::Type::Integer)
        m_row[column] = QVariant(value.toLongLong());
    else
        m_row[column] = QVariant(value);
}

void TableWriter::set(int column, const QDate& value) {
    m_row[column] = QVariant(value);
}

void TableWriter::set(int column, const QDateTime& value) {
    m_row[column] = QVariant(value);
}

void TableWriter::endRow() {
    ++m_held;
    if (m_held == m_bulk.batchRows()) {
        m_bulk.insert(m_values);
        m_rows += m_held;
        m_held = 0;
        m_values.clear();
    }
}

void TableWriter::finish() {
    if (m_held > 0) {
        m_bulk.insert(m_values);
        m_rows += m_held;
        m_held = 0;
        m_values.clear();
    }
}

} // namespace storedb
