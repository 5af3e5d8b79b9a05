#include "HalfWidthKana.h"

namespace storedb {

namespace {

// Unvoiced full-width katakana and marks, and their half-width forms at the same position.
constexpr char16_t Full[] =
    u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
    u"ァィゥェォャュョッヮー・「」。、";
constexpr char16_t Half[] = u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ"
                            u"ｧｨｩｪｫｬｭｮｯﾜｰ･｢｣｡､";
static_assert(sizeof(Full) == sizeof(Half));

constexpr char16_t Voiced = u'ﾞ';
constexpr char16_t SemiVoiced = u'ﾟ';

QChar halfOf(char16_t c) {
    for (size_t i = 0; Full[i]; ++i)
        if (Full[i] == c)
            return QChar(Half[i]);
    return QChar();
}

} // namespace

QString halfWidthKana(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (const QChar h = halfOf(c); !h.isNull()) {
            out += h;
        } else if (c == u'ヴ') {
            out += u'ｳ';
            out += Voiced;
        } else if ((c >= u'ガ' && c <= u'ヂ') || c == u'ヅ' || c == u'デ' || c == u'ド') {
            // The plain forms were taken above; each voiced one follows its plain one.
            out += halfOf(c - 1);
            out += Voiced;
        } else if (c >= u'バ' && c <= u'ポ') {
            // ハ バ パ ヒ ビ ピ …: voiced one after, semi-voiced two after the plain one.
            const int k = (c - u'ハ') % 3;
            out += halfOf(c - k);
            out += k == 1 ? Voiced : SemiVoiced;
        } else if (c == 0x3000) {
            out += u' ';
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(c - 0xFF01 + 0x21);
        } else {
            out += qc;
        }
    }
    return out;
}

} // namespace storedb
