#pragma once

#include "Database.h"

#include <QString>

namespace core {

// Kind digit: the ninth character of a slip number.
enum class SlipKind : char { Order = '0', Cancelled = '1', Purchase = '2', Return = '3' };

// "%04.04d".
QString formatSerial(int serial);
// business day yyyymmdd + kind digit + four-digit serial: 13 characters.
QString slipNumber(const QString& businessDay, SlipKind kind, int serial);
// The same slip number with its ninth character replaced (order → purchase / cancelled row).
QString withKind(const QString& slipNo, SlipKind kind);
// True for 8 digits + kind digit 0-3 + 4 digits.
bool isSlipNumber(const QString& text);
int serialOf(const QString& slipNo); // characters 10-13 as a number; 0 when not a slip number

// MAX(処理ナンバー) + 1 over Hattyu (1 on an empty table). Call inside the posting's write transaction.
qint64 nextProcessingNumber(const Database& db);

} // namespace core
