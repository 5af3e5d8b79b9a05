#pragma once

#include <QFont>
#include <QString>

namespace plat::fonts {

// The Japanese Gothic faces the screens are designed in.
inline constexpr const char16_t* Gothic = u"ＭＳ ゴシック";
inline constexpr const char16_t* PGothic = u"ＭＳ Ｐゴシック";

// Substitutes the Gothic faces by IPA Gothic / IPA P Gothic (and their other spellings), so a
// font asked for by its Windows name renders Japanese text rather than boxes.
void installSubstitutions();

// The Gothic face at a pixel size.
QFont gothic(int pixelSize, bool bold = false);

} // namespace plat::fonts
