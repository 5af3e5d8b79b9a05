#pragma once

#include "CsvReader.h"

#include <core/Database.h>
#include <core/Schema.h>

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace storedb {

class ProgressLine;

struct ImportResult {
    QString table; // the table's own spelling
    qint64 rows = 0;
    CsvReader::Encoding encoding = CsvReader::Encoding::Utf8;
};

// Loads a CSV file into one table of the store database. The header row names the fields (each a
// field of the table, the key fields among them); every value is checked against its field's
// type, width and range (ValueParser), an empty value is NULL, and a key that repeats within the
// file or is already in the table is refused. The file is read and written in batches, so memory
// stays bounded whatever its size. All rows go in one write transaction: a refused row leaves the
// table as it was.
class Importer {
public:
    explicit Importer(core::Database& db) : m_db(db) {}
    // Shows how much of the file is read.
    void setProgress(ProgressLine* progress) { m_progress = progress; }

    // Throws ImportError (with the line) for a bad file or row, ToolError for an unknown table or
    // an unreadable file, DbError for the engine's refusals.
    ImportResult importFile(const QString& tableName, const QString& path);
    // Reads the device record by record (CsvStream); it must be open and seekable.
    ImportResult importDevice(const QString& tableName, QIODevice& in);

private:
    core::Database& m_db;
    ProgressLine* m_progress = nullptr;
};

} // namespace storedb
