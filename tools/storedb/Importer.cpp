/*
 * Loads a CSV stream into one table of the store database and stops with an exception that names a
 * line when the header or a row is refused. The header row decides which fields are filled and in
 * what order. Rows are then parsed, checked for repeated keys within the file and gathered in a
 * Batch, which TableLoad compares with the keys already in the table before handing the values to
 * BulkInsert. One transaction spans the batches and is committed after the last, so a throw on the
 * way leaves before the commit.
 */
#include "Importer.h"

#include "BulkInsert.h"
#include "CsvStream.h"
#include "ProgressLine.h"
#include "ToolError.h"
#include "ValueParser.h"

#include <platform/Paths.h>

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>

namespace storedb {

using core::schema::Field;
using core::schema::Table;

namespace {

// One text for a key value, the same for a value parsed from the file and one read back.
QString keyText(Field::Type type, const QVariant& v) {
    // The field's type decides the conversion, not the variant's own type: an Integer key held as
    // the number 12 and one held as the text "12" both give "12".
    switch (type) {
    case Field::Type::Integer:
        return QString::number(v.toLongLong());
    case Field::Type::Date:
        return v.toDate().toString(Qt::ISODate);
    case Field::Type::Timestamp:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    case Field::Type::Boolean:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Field::Type::Text:
        break;
    }
    return v.toString();
}

// Rows parsed but not yet written, with the lines they came from.
struct Batch {
    // Row after row in one flat list, so with 4 columns the third row takes indexes 8 to 11. lines
    // has one entry per row; keys and keyValues run parallel to it for a table with a primary key
    // and stay empty for one without.
    QList<QVariant> values;
    QList<int> lines;
    QList<QString> keys;
    QList<QList<QVariant>> keyValues;
    void clear() {
        values.clear();
        lines.clear();
        keys.clear();
        keyValues.clear();
    }
};

class TableLoad {
public:
    TableLoad(core::Database& db, const Table& table, const QStringList& header)
        : m_db(db), m_table(table), m_bulk(db, table, header) {
        for (const QString& k : table.primaryKey) {
            // The header must name the key fields already, which importDevice checks before it
            // builds this object: indexOf would give -1 for a missing one, and the key would then
            // be read from the wrong place in the batch.
            m_keyColumns << int(header.indexOf(k));
            m_keyFields << table.field(k);
        }
    }

    // Rows checked against the table with one statement, then written (BulkInsert splits them into
    // its own statements).
    static constexpr int BatchRows = 500;
    bool hasKey() const { return !m_keyFields.isEmpty(); }
    const QList<int>& keyColumns() const { return m_keyColumns; }
    const QList<const Field*>& keyFields() const { return m_keyFields; }

    // Refuses a batch key that is in the table already, then writes the batch.
    void write(const Batch& batch) {
        // The last batch is empty when the file has no data rows or an exact multiple of
        // BatchRows. The key query would then have an empty WHERE, and lines.first() below needs
        // an entry.
        if (batch.lines.isEmpty())
            return;
        if (hasKey())
            refuseKeysInTable(batch);
        try {
            m_bulk.insert(batch.values);
        } catch (const core::DbError& e) {
            // The refused row isn't singled out here, so the error carries the batch's first line
            // and its text the last, which bounds the search.
            throw ImportError(batch.lines.first(),
                              QStringLiteral("the database refused one of the rows up to line %1: %2")
                                  .arg(batch.lines.last())
                                  .arg(e.text()));
        }
    }

private:
    // Asks for the whole batch in one SELECT. With a key of two fields a and b, two rows give (a =
    // :k0_0 AND b = :k0_1) OR (a = :k1_0 AND b = :k1_1), with the parsed values bound to those
    // names.
    void refuseKeysInTable(const Batch& batch) {
        const int nk = int(m_keyFields.size());
        QStringList conditions;
        std::vector<std::pair<QString, QVariant>> params;
        for (qsizetype r = 0; r < batch.keyValues.size(); ++r) {
            QStringList parts;
            for (int k = 0; k < nk; ++k) {
                const QString name = QStringLiteral(":k%1_%2").arg(r).arg(k);
                parts << QStringLiteral("%1 = %2").arg(m_keyFields.at(k)->name, name);
                params.emplace_back(name, batch.keyValues.at(r).at(k));
            }
            conditions << (nk == 1 ? parts.first() : u'(' + parts.join(QStringLiteral(" AND ")) + u')');
        }
        QStringList keyNames;
        for (const Field* f : m_keyFields)
            keyNames << f->name;
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                .arg(keyNames.join(QStringLiteral(", ")), m_table.name,
                                     conditions.join(QStringLiteral(" OR ")));
        QSqlQuery q = m_db.exec(sql, params);
        int firstLine = 0;
        QString firstKey;
        // The query sets no order, so the hit with the smallest line is kept; firstLine 0 means
        // none found yet.
        while (q.next()) {
            QStringList parts;
            for (int k = 0; k < nk; ++k)
                parts << keyText(m_keyFields.at(k)->type, q.value(k));
            // Must be built just as importDevice builds batch.keys, with the same field order,
            // keyText and separator, or indexOf can't lead back to the line.
            const QString key = parts.join(QChar(0x1f));
            const qsizetype i = batch.keys.indexOf(key);
            if (i >= 0 && (firstLine == 0 || batch.lines.at(i) < firstLine)) {
                firstLine = batch.lines.at(i);
                firstKey = parts.join(QStringLiteral(", "));
            }
        }
        if (firstLine > 0)
            throw ImportError(firstLine,
                              QStringLiteral("key %1 = %2 is already in table %3")
                                  .arg(keyNames.join(QStringLiteral(", ")), firstKey, m_table.name));
    }

    core::Database& m_db;
    const Table& m_table;
    BulkInsert m_bulk;
    // Parallel to m_keyFields, both in the order of the table's primary key: the position of that
    // key field in the header, and so within a row's values.
    QList<int> m_keyColumns;
    QList<const Field*> m_keyFields;
};

} // namespace

ImportResult Importer::importFile(const QString& tableName, const QString& path) {
    // The messages below keep the path as the caller gave it, not the resolved one.
    QFile file(plat::paths::resolve(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError(QStringLiteral("cannot read the file %1: %2").arg(path, file.errorString()));
    ImportResult r = importDevice(tableName, file);
    if (file.error() != QFileDevice::NoError)
        throw ToolError(QStringLiteral("cannot read the file %1: %2").arg(path, file.errorString()));
    return r;
}

ImportResult Importer::importDevice(const QString& tableName, QIODevice& in) {
    const Table* table = core::schema::table(tableName);
    if (!table) {
        QStringList names;
        for (const Table& t : core::schema::tables())
            names << t.name;
        throw ToolError(QStringLiteral("there is no table %1 (the tables: %2)")
                            .arg(tableName, names.join(QStringLiteral(", "))));
    }
    // The name is known to the schema, but this database may not have had the table created.
    if (core::schema::missingTables(m_db).contains(table->name))
        throw ToolError(QStringLiteral("the store database %1 has no table %2: run storedb init first")
                            .arg(m_db.config().describe(), table->name));

    ImportResult result;
    result.table = table->name;
    result.encoding = CsvStream::detect(in);
    CsvStream reader(in, result.encoding);

    CsvRecord record;
    if (!reader.next(record))
        throw ImportError(1, QStringLiteral("the header row of field names is missing"));
    const int headerLine = record.line;
    QStringList header;
    QList<const Field*> fields;
    // fields and header stay parallel to the file's columns. Columns may come in any order, and
    // those outside the primary key may be left out.
    for (const QString& raw : record.fields) {
        const QString name = ValueParser::trimAscii(raw);
        const Field* f = table->field(name);
        if (!f)
            throw ImportError(headerLine, QStringLiteral("table %2 has no field %1").arg(name, table->name));
        if (header.contains(name))
            throw ImportError(headerLine,
                              QStringLiteral("field %1 is named twice in the header row").arg(name));
        header << name;
        fields << f;
    }
    for (const QString& k : table->primaryKey)
        if (!header.contains(k))
            throw ImportError(headerLine, QStringLiteral("the header row lacks the key field %1").arg(k));

    if (m_progress)
        m_progress->begin(QStringLiteral("import ") + table->name, in.size(), QStringLiteral("bytes"));
    // Opened after the header checks, so a bad header ends the import before a transaction starts.
    core::WriteTransaction tx(m_db);
    TableLoad load(m_db, *table, header);
    // Covers the whole file, not just the current batch, so a repeat thousands of rows later can
    // still name the line of its first use. It grows by one entry per keyed row.
    QHash<QString, int> seenKeys; // key → line
    Batch batch;
    const int cols = int(header.size());
    while (reader.next(record)) {
        // A row of another length would shift the values of the rows after it in the flat list,
        // and fields.at(c) relies on the count too.
        if (record.fields.size() != cols)
            throw ImportError(
                record.line,
                QStringLiteral("%1 fields where the header row has %2").arg(record.fields.size()).arg(cols));
        // Where this row's values start: in the third row of a batch with 4 columns base is 8, and
        // a key in column 1 is read at index 9.
        const qsizetype base = batch.values.size();
        for (int c = 0; c < cols; ++c) {
            QVariant v;
            QString error;
            if (!ValueParser::parse(*table, *fields.at(c), record.fields.at(c), &v, &error))
                throw ImportError(record.line, error);
            batch.values << v;
        }
        if (load.hasKey()) {
            QStringList parts;
            QList<QVariant> keyValues;
            for (qsizetype k = 0; k < load.keyColumns().size(); ++k) {
                const Field* f = load.keyFields().at(k);
                const QVariant& v = batch.values.at(base + load.keyColumns().at(k));
                // Must come before keyText, which would turn a null Integer into "0", and before
                // the table check, where SQL's = never matches a null.
                if (v.isNull())
                    throw ImportError(record.line, QStringLiteral("the key field %1 is empty").arg(f->name));
                parts << keyText(f->type, v);
                keyValues << v;
            }
            // The separator keeps composite keys apart: ("a", "bc") and ("ab", "c") would both
            // read "abc" without it.
            const QString key = parts.join(QChar(0x1f));
            const auto seen = seenKeys.constFind(key);
            if (seen != seenKeys.constEnd())
                throw ImportError(record.line, QStringLiteral("key %1 repeats the one on line %2")
                                                   .arg(parts.join(QStringLiteral(", ")))
                                                   .arg(*seen));
            seenKeys.insert(key, record.line);
            batch.keys << key;
            batch.keyValues << keyValues;
        }
        batch.lines << record.line;
        if (m_progress)
            m_progress->update(in.pos());
        // With 1200 data rows, batches are written here after rows 500 and 1000, and the other 200
        // after the loop. Rows are counted once write has returned.
        if (batch.lines.size() == TableLoad::BatchRows) {
            load.write(batch);
            result.rows += batch.lines.size();
            batch.clear();
        }
    }
    load.write(batch);
    result.rows += batch.lines.size();
    tx.commit();
    if (m_progress) {
        // Brings the display to the full byte count given to begin before closing it.
        m_progress->update(in.size());
        m_progress->end();
    }
    return result;
}

} // namespace storedb
