#pragma once

#include <QDate>
#include <QString>

namespace orders {

// The week of the 8-week cycle of weekly purchase totals (1..8) in which day lies, when the cycle
// began on weekSet: whole weeks since weekSet, modulo 8, plus 1. The modulo is a floor modulo, so
// a weekSet later than day still gives a week of the cycle (one day before it is week 8).
int weekNumber(const QDate& weekSet, const QDate& day);

// WeekSet as a date: "yyyy/mm/dd" (also without leading zeros, or with "-"); invalid otherwise.
QDate parseSettingsDate(const QString& text);

// "週データ更新日付取得エラー\n" + the installation folder: WeekSet is not a date.
QString weekSetErrorText(const QString& installDir);

} // namespace orders
