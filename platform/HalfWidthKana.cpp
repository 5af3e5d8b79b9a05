#include "HalfWidthKana.h"

using namespace Qt::StringLiterals;

namespace plat {

namespace {

// Full-width katakana and signs, in the order of the half-width forms U+FF61 … U+FF9F.
const QString fullKana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜"_s;
const QString voiced = u"ガギグゲゴザジズゼゾダヂヅデドバビブベボ"_s;
const QString voicedBase = u"カキクケコサシスセソタチツテトハヒフヘホ"_s;
const QString semiVoiced = u"パピプペポ"_s;
const QString semiVoicedBase = u"ハヒフヘホ"_s;

constexpr char16_t VoicedMark = u'ﾞ';
constexpr char16_t SemiVoicedMark = u'ﾟ';

// The half-width form of a katakana or sign of fullKana, or a null character.
QChar halfKana(QChar full) {
    const qsizetype i = fullKana.indexOf(full);
    return i < 0 ? QChar() : QChar(char16_t(0xFF61 + i));
}

} // namespace

QString halfWidthKana(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) {
            out += QChar(char16_t(u - 0xFEE0));
        } else if (u == 0x3000) {
            out += u' ';
        } else if (const QChar h = halfKana(c); !h.isNull()) {
            out += h;
        } else if (c == u'ヴ') {
            out += halfKana(u'ウ');
            out += VoicedMark;
        } else if (const qsizetype i = voiced.indexOf(c); i >= 0) {
            out += halfKana(voicedBase[i]);
            out += VoicedMark;
        } else if (const qsizetype j = semiVoiced.indexOf(c); j >= 0) {
            out += halfKana(semiVoicedBase[j]);
            out += SemiVoicedMark;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace plat
