#pragma once

#include <QString>

namespace storedb {

// The half-width form in which POS goods masters keep kana names: full-width katakana become
// half-width katakana (a voiced one takes the separate sound mark), the long vowel mark, middle
// dot and ideographic space their half-width forms, full-width ASCII letters and digits ASCII.
// Anything else is kept.
QString halfWidthKana(const QString& text);

} // namespace storedb
