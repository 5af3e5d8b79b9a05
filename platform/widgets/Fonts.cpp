#include "Fonts.h"

#include <QStringList>

namespace plat::fonts {

void installSubstitutions() {
    // Both spellings of the IPA faces: fontconfig knows them by either family name.
    const QStringList gothic{QStringLiteral("IPAGothic"), QString::fromUtf8("IPAゴシック")};
    const QStringList pgothic{QStringLiteral("IPAPGothic"), QString::fromUtf8("IPA Pゴシック")};
    QFont::insertSubstitutions(QString::fromUtf16(Gothic), gothic);
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), gothic);
    QFont::insertSubstitutions(QString::fromUtf16(PGothic), pgothic);
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), pgothic);
}

QFont gothic(int pixelSize, bool bold) {
    QFont f(QString::fromUtf16(Gothic));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace plat::fonts
