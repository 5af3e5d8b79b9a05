/*
 * Cuts a line of a handheld file into raw byte fields and turns text into whole numbers. The
 * fields keep their padding, and parseDecimal() refuses blanks after the digits, so a padded field
 * has to go through trimmedBlanks() first.
 */
#include "HandheldRecord.h"

#include <limits>

namespace scanload {

namespace {

// Bytes from position `from` (counted from 1), at most `length` of them.
QByteArray at(const QByteArray& line, int from, int length) {
    return line.mid(from - 1, length);
}

bool isBlank(QChar c) {
    return c.unicode() <= 32;
}

} // namespace

std::optional<qint64> parseDecimal(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Blank text or a sign alone holds no digit and gives no number rather than 0.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Tested before multiplying, because signed overflow is undefined. The magnitude is built
        // as a positive number, so the lowest qint64, -9223372036854775808, is refused as well.
        if (value > (std::numeric_limits<qint64>::max() - (c - u'0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

QString trimmedBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

HandheldRecord HandheldRecord::cut(const QByteArray& line, Layout layout) {
    HandheldRecord r;
    if (layout == Layout::Short) {
        r.code = at(line, 1, 15);
        r.quantity = at(line, 16, 5);
        r.price = at(line, 21, 6);
        r.attribute = at(line, 27, 1);
    } else {
        r.supplier = at(line, 1, 10);
        r.code = at(line, 11, 15);
        r.quantity = at(line, 26, 5);
        r.price = at(line, 31, 6);
        r.attribute = at(line, 37, 1);
        r.digit38 = at(line, 38, 1);
        r.digit53 = at(line, 53, 1);
    }
    return r;
}

} // namespace scanload
