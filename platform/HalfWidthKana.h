#pragma once

#include <QString>

namespace plat {

// The half-width form of a text, as single-byte files and POS goods masters keep kana: full-width
// katakana and the kana signs (。「」、・ー゛゜) become their half-width forms, a voiced or
// semi-voiced katakana the plain one and the separate sound mark, the ideographic space a space,
// full-width ASCII letters, digits and signs ASCII. Every other character is kept as it is.
QString halfWidthKana(const QString& text);

} // namespace plat
