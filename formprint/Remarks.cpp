/*
 * Keeps the remarks lines as numbered keys of one INI section; fits is a separate check that write
 * does not make.
 */
#include "Remarks.h"

#include <platform/Cp932.h>
#include <platform/IniFile.h>

using namespace Qt::StringLiterals;

namespace formprint {

namespace {

const QString Section = u"SLIP"_s;

QString keyOf(int line) {
    return u"BikouLine%1"_s.arg(line);
}

} // namespace

int Remarks::byteLimit(int line) {
    return line == 1 ? 102 : 99;
}

bool Remarks::fits(int line, const QString& text) {
    bool ok = true;
    const QByteArray bytes = plat::cp932::encode(text, &ok);
    return ok && bytes.size() <= byteLimit(line);
}

QStringList Remarks::read(const QString& procuraIni) {
    const plat::IniFile ini = plat::IniFile::load(procuraIni);
    QStringList lines;
    for (int n = 1; n <= Count; ++n)
        lines << ini.readString(Section, keyOf(n), n == 1 ? u"備考："_s : QString());
    return lines;
}

void Remarks::write(const QString& procuraIni, const QStringList& lines) {
    plat::IniFile ini = plat::IniFile::load(procuraIni);
    // A list shorter than Count writes its missing lines as empty texts, because value() gives an
    // empty string past the end.
    for (int n = 1; n <= Count; ++n)
        ini.writeString(Section, keyOf(n), lines.value(n - 1));
    ini.save();
}

} // namespace formprint
