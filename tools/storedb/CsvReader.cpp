#include "CsvReader.h"

#include "ToolError.h"

#include <platform/Cp932.h>

#include <QStringDecoder>

namespace storedb {

QString CsvReader::decode(const QByteArray& bytes, Encoding* used) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) {
        if (used)
            *used = Encoding::Utf8;
        return text;
    }
    bool ok = true;
    text = plat::cp932::decode(bytes, &ok);
    if (!ok) {
        // A CP932 trail byte is never a line feed, so the file can be checked line by line.
        const QList<QByteArray> lines = bytes.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            bool lineOk = true;
            plat::cp932::decode(lines.at(i), &lineOk);
            if (!lineOk)
                throw ImportError(int(i + 1), QStringLiteral("the text is neither UTF-8 nor CP932"));
        }
        throw ImportError(1, QStringLiteral("the text is neither UTF-8 nor CP932"));
    }
    if (used)
        *used = Encoding::Cp932;
    return text;
}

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
            const int startLine = m_line;
            ++m_pos;
            for (;;) {
                if (m_pos >= n)
                    throw ImportError(startLine, QStringLiteral("a quoted field is not closed"));
                const QChar c = m_text.at(m_pos);
                if (c == u'"') {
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
        if (m_pos >= n)
            return true;
        const QChar c = m_text.at(m_pos);
        if (c == u',') {
            ++m_pos;
            continue;
        }
        // End of the record.
        m_pos += (c == u'\r') ? 2 : 1;
        if (m_pos > n)
            m_pos = n;
        ++m_line;
        return true;
    }
}

} // namespace storedb
