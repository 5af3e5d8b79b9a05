#pragma once

#include "CsvReader.h"

#include <QByteArray>
#include <QIODevice>

namespace storedb {

// Reads a CSV file from a device record by record, so that a file of any size is held one record
// at a time. A record is the file's lines up to the line end where its quotes are balanced; it is
// decoded in the file's encoding and parsed by CsvReader. A line that ends in a lone CR (line ends
// of CR only), a record longer than MaxRecordBytes (no line end, or a quote that never closes)
// and bytes of neither encoding are refused with their line.
class CsvStream {
public:
    static constexpr qint64 MaxRecordBytes = 1 << 20;

    // Which encoding the whole device is in, by one pass over it in pieces: valid UTF-8 (after an
    // optional byte order mark) is UTF-8, anything else is taken for CP932 and checked record by
    // record. The device is left at its start.
    static CsvReader::Encoding detect(QIODevice& in);

    CsvStream(QIODevice& in, CsvReader::Encoding encoding);

    // The next record; false at the end of the file. Throws ImportError.
    bool next(CsvRecord& record);

private:
    QByteArray readLine();

    QIODevice& m_in;
    CsvReader::Encoding m_encoding;
    int m_line = 1;      // the line the next raw line starts on
    bool m_first = true; // a byte order mark may come first
};

} // namespace storedb
