#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace scanload {

// A decimal integer as the handheld files and lists write it: leading blanks and one sign allowed,
// then digits to the end. Anything else (trailing blanks, an empty field, letters, more digits than
// 64 bits hold) is not a number.
std::optional<qint64> parseDecimal(const QString& text);

// The text with the characters 0..32 at both ends removed.
QString trimmedBlanks(const QString& text);

// One handheld record cut at the byte positions of its layout. The layout is chosen once per file
// (by HTaddCode, checked against the first line's length); every line is cut at that layout's
// positions whatever its own length, a short line giving short or empty fields.
struct HandheldRecord {
    enum class Layout { Short, Long }; // 28 bytes; 53 bytes with a supplier code
    static constexpr int ShortLength = 28;
    static constexpr int LongLength = 53;
    static int length(Layout l) { return l == Layout::Short ? ShortLength : LongLength; }

    QByteArray supplier;  // 1-10 (long only)
    QByteArray code;      // 1-15 / 11-25
    QByteArray quantity;  // 16-20 / 26-30
    QByteArray price;     // 21-26 / 31-36
    QByteArray attribute; // 27 / 37
    QByteArray digit38;   // 38 (long only): a digit, value not used
    QByteArray digit53;   // 53 (long only): a digit, value not used

    static HandheldRecord cut(const QByteArray& line, Layout layout);
};

} // namespace scanload
