#pragma once

#include <QString>
#include <QStringList>

namespace formprint {

// The five remarks lines printed at the foot of every slip: Procura.INI [SLIP] BikouLine1 …
// BikouLine5. Line 1 is printed in 9 pt, the others in 10 pt, each in a box 175.4 mm wide: a line
// holds at most what fits that box in the Gothic face, counted in CP932 bytes (one byte per
// half-width character).
class Remarks {
public:
    static constexpr int Count = 5;

    // The CP932 byte limit of line n (1 … 5): 102 for line 1, 99 for the others.
    static int byteLimit(int line);
    // True when the text can be stored as line n: CP932 holds every character and the bytes fit.
    static bool fits(int line, const QString& text);

    // The lines from the file; a missing key gives its default ("備考：" for line 1, "" for the
    // others), a key written empty stays empty.
    static QStringList read(const QString& procuraIni);
    // Writes the five keys through the INI writer; every other line of the file is kept.
    // Throws std::runtime_error with the system's text when the file cannot be written.
    static void write(const QString& procuraIni, const QStringList& lines);
};

} // namespace formprint
