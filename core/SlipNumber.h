#pragma once

#include "Database.h"

#include <QString>

#include <optional>

namespace core {

// The kind of a slip number, by its kind digit (the ninth character): order rows, the cancelled
// rows of an order correction, purchases, purchase returns. Every program reads kinds from here.
enum class SlipKind : char { Order = '0', Cancelled = '1', Purchase = '2', Return = '3' };

// '0' to '3'.
inline QChar kindDigit(SlipKind kind) {
    return QChar::fromLatin1(char(kind));
}
// The kind of a slip number by its ninth character; nullopt for a shorter text or another character.
std::optional<SlipKind> kindOf(const QString& slipNo);
// The kind's name on screen and in lists: "発注", "発注取消", "仕入", "仕入返品".
QString kindName(SlipKind kind);
// The engine-neutral SQL test that column holds a slip number of the kind:
// "substr(発注番号, 9, 1) = '0'".
QString kindCondition(SlipKind kind, const QString& column = QStringLiteral("発注番号"));

// "%04.04d".
QString formatSerial(int serial);
// business day yyyymmdd + kind digit + four-digit serial: 13 characters.
QString slipNumber(const QString& businessDay, SlipKind kind, int serial);
// The same slip number with its ninth character replaced (order → purchase / cancelled row).
QString withKind(const QString& slipNo, SlipKind kind);
// True for 8 digits + kind digit 0-3 + 4 digits.
bool isSlipNumber(const QString& text);
int serialOf(const QString& slipNo); // characters 10-13 as a number; 0 when not a slip number

} // namespace core
