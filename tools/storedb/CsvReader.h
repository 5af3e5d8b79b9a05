#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace storedb {

struct CsvRecord {
    int line = 0; // the line the record starts on, 1 for the first line of the file
    QStringList fields;
};

// Reads CSV text (one record or many; CsvStream hands it a file's records) as RFC 4180 has it: fields
// separated by commas, records by CR LF (a lone LF is taken too), a field in double quotes may hold commas,
// line breaks and doubled quotes. Lines that are entirely empty are skipped.
class CsvReader {
public:
    enum class Encoding { Utf8, Cp932 };

    explicit CsvReader(QString text);

    // The next record; false at the end of the text. Throws ImportError at a quote out of place
    // or a quoted field that never ends.
    bool next(CsvRecord& record);

private:
    QString m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace storedb
