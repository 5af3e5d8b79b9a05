#include "CsvStream.h"

#include "ToolError.h"

#include <platform/Cp932.h>

#include <QStringDecoder>

namespace storedb {

namespace {
constexpr qint64 PieceBytes = 1 << 16;
const QByteArray Bom("\xEF\xBB\xBF");

ImportError crOnly(int line) {
    return ImportError(line,
                       QStringLiteral("the lines end in CR alone; save the file with CR LF or LF line ends"));
}

// A CR with something else than LF after it.
bool hasLoneCr(const QByteArray& bytes) {
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i)
        if (bytes.at(i) == '\r' && bytes.at(i + 1) != '\n')
            return true;
    return false;
}

// A record past the limit; a file of CR-only line ends gets there on its first line.
ImportError tooLong(int line, const QByteArray& bytes) {
    if (hasLoneCr(bytes))
        return crOnly(line);
    return ImportError(line,
                       QStringLiteral("a record of more than %1 bytes: the file has no line ends there, "
                                      "or a quoted field is never closed")
                           .arg(CsvStream::MaxRecordBytes));
}
} // namespace

// How many bytes at the end of b begin a UTF-8 character that they do not complete.
qsizetype incompleteUtf8Tail(const QByteArray& b) {
    for (qsizetype k = 1; k <= 3 && k <= b.size(); ++k) {
        const auto c = static_cast<unsigned char>(b.at(b.size() - k));
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > k ? k : 0;
    }
    return 0;
}

CsvReader::Encoding CsvStream::detect(QIODevice& in) {
    QByteArray carried; // a character cut in two by the end of a piece
    bool first = true;
    CsvReader::Encoding found = CsvReader::Encoding::Utf8;
    while (!in.atEnd()) {
        const QByteArray piece = in.read(PieceBytes);
        if (piece.isEmpty())
            break;
        QByteArray data = carried + piece;
        if (first && data.startsWith(Bom))
            data.remove(0, Bom.size());
        first = false;
        const qsizetype tail = incompleteUtf8Tail(data);
        carried = data.right(tail);
        data.chop(tail);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(data); // decoding runs when the result is taken
        if (utf8.hasError()) {
            found = CsvReader::Encoding::Cp932;
            break;
        }
    }
    if (!carried.isEmpty())
        found = CsvReader::Encoding::Cp932; // the file ends inside a character
    in.seek(0);
    return found;
}

CsvStream::CsvStream(QIODevice& in, CsvReader::Encoding encoding) : m_in(in), m_encoding(encoding) {}

// One line with its LF (none at the end of the file); refused past MaxRecordBytes.
QByteArray CsvStream::readLine() {
    QByteArray line;
    while (!m_in.atEnd()) {
        const QByteArray piece = m_in.readLine(PieceBytes);
        if (piece.isEmpty())
            break;
        line += piece;
        if (line.size() > MaxRecordBytes)
            throw tooLong(m_line, line);
        if (line.endsWith('\n'))
            break;
    }
    return line;
}

bool CsvStream::next(CsvRecord& record) {
    for (;;) {
        const int startLine = m_line;
        QByteArray bytes;
        bool quoted = false;
        do {
            const QByteArray line = readLine();
            if (line.isEmpty())
                break;
            // A CR that does not end the line outside quotes: the file's lines end in CR alone.
            // (A CP932 trail byte is never a quote, a CR or an LF.)
            for (qsizetype i = 0; i < line.size(); ++i) {
                const char c = line.at(i);
                if (c == '"')
                    quoted = !quoted;
                else if (c == '\r' && !quoted && i + 1 < line.size() && line.at(i + 1) != '\n')
                    throw crOnly(m_line);
            }
            bytes += line;
            if (bytes.size() > MaxRecordBytes)
                throw tooLong(startLine, bytes);
            if (line.endsWith('\n'))
                ++m_line;
        } while (quoted && !m_in.atEnd());
        if (bytes.isEmpty())
            return false;
        if (m_first && bytes.startsWith(Bom) && m_encoding == CsvReader::Encoding::Utf8)
            bytes.remove(0, Bom.size());
        m_first = false;

        QString text;
        bool ok = true;
        if (m_encoding == CsvReader::Encoding::Utf8) {
            // Each record again: a character cut off by the end of the file shows only here.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = utf8.decode(bytes);
            ok = !utf8.hasError();
        } else
            text = plat::cp932::decode(bytes, &ok);
        if (!ok)
            throw ImportError(startLine, QStringLiteral("the text is neither UTF-8 nor CP932"));

        CsvReader reader(std::move(text));
        try {
            if (!reader.next(record))
                continue; // an empty line
        } catch (const ImportError& e) {
            throw ImportError(startLine + e.line() - 1, e.reason());
        }
        record.line += startLine - 1;
        return true;
    }
}

} // namespace storedb
