/*
 * Splits a comma-separated line in one pass from left to right. Each round of the loop takes one
 * field, the blanks after it and at most one comma, so the index moves on every time and the loop
 * ends.
 */
#include "Stringlistex.h"

namespace scanload {

namespace {

bool isBlank(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

void TStringListEx::CommaTextEx(const QString& line) {
    m_strings.clear();
    qsizetype n = line.indexOf(QChar(0));
    if (n < 0)
        n = line.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlank(line[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString field;
        if (line[i] == u'"') {
            ++i;
            while (i < n) {
                if (line[i] == u'"') {
                    // A doubled quote is kept as one and the field goes on: "a""b" gives a"b.
                    if (i + 1 < n && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && line[i] != u',' && line[i].unicode() >= 32)
                ++i;
            field = line.mid(start, i - start);
        }
        m_strings.append(field);
        skipBlanks();
        // Without a comma here the next round simply starts another field. The line a,,b gives
        // three fields, and a, gives one.
        if (i < n && line[i] == u',') {
            ++i;
            skipBlanks();
        }
    }
}

} // namespace scanload
