/*
 * Scans text held in memory once, front to back: each call of next goes on at m_pos, skips blank
 * lines and gathers fields until a line end outside quotes or the end of the text. m_line counts
 * the line ends passed, those inside quotes included, so records and errors carry line numbers
 * from 1. An ImportError leaves the position in the middle of a record.
 */
#include "CsvReader.h"

#include "ToolError.h"

namespace storedb {

CsvReader::CsvReader(QString text) : m_text(std::move(text)) {}

bool CsvReader::next(CsvRecord& record) {
    const qsizetype n = m_text.size();
    // Empty lines carry no record.
    while (m_pos < n) {
        const QChar c = m_text.at(m_pos);
        if (c == u'\n') {
            ++m_pos;
            ++m_line;
        } else if (c == u'\r' && m_pos + 1 < n && m_text.at(m_pos + 1) == u'\n') {
            m_pos += 2;
            ++m_line;
        } else {
            break;
        }
    }
    if (m_pos >= n)
        return false;

    record.line = m_line;
    record.fields.clear();
    QString field;
    for (;;) {
        field.clear();
        if (m_pos < n && m_text.at(m_pos) == u'"') {
            // Kept because m_line moves on with each LF inside the quotes; an unclosed field is
            // reported where it opened.
            const int startLine = m_line;
            ++m_pos;
            for (;;) {
                if (m_pos >= n)
                    throw ImportError(startLine, QStringLiteral("a quoted field is not closed"));
                const QChar c = m_text.at(m_pos);
                if (c == u'"') {
                    // A doubled quote stands for one: "a""b" gives a"b.
                    if (m_pos + 1 < n && m_text.at(m_pos + 1) == u'"') {
                        field += u'"';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                if (c == u'\n')
                    ++m_line;
                field += c;
                ++m_pos;
            }
            if (m_pos < n && m_text.at(m_pos) != u',' && m_text.at(m_pos) != u'\n' &&
                !(m_text.at(m_pos) == u'\r' && m_pos + 1 < n && m_text.at(m_pos + 1) == u'\n') &&
                !(m_text.at(m_pos) == u'\r' && m_pos + 1 == n))
                throw ImportError(m_line, QStringLiteral("text follows the closing quote of a field"));
        } else {
            const qsizetype start = m_pos;
            while (m_pos < n) {
                const QChar c = m_text.at(m_pos);
                if (c == u',' || c == u'\n')
                    break;
                if (c == u'\r' && (m_pos + 1 == n || m_text.at(m_pos + 1) == u'\n'))
                    break;
                if (c == u'"')
                    throw ImportError(m_line, QStringLiteral("a quote inside a field that is not quoted"));
                ++m_pos;
            }
            field = m_text.mid(start, m_pos - start);
        }
        record.fields << field;
        // The test comes after the append, so text ending in a comma still gets its last, empty
        // field: "a," gives two.
        if (m_pos >= n)
            return true;
        const QChar c = m_text.at(m_pos);
        if (c == u',') {
            ++m_pos;
            continue;
        }
        // End of the record.
        m_pos += (c == u'\r') ? 2 : 1;
        // A CR as the very last character was stepped over as if an LF followed, one past the end.
        if (m_pos > n)
            m_pos = n;
        ++m_line;
        return true;
    }
}

} // namespace storedb
