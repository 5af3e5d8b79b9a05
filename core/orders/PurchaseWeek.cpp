/*
 * Reads a cycle's start date from settings text and counts a day's week from it.
 */
#include "PurchaseWeek.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace orders {

int weekNumber(const QDate& weekSet, const QDate& day) {
    // An invalid date gives 0 days here, hence week 1.
    const qint64 days = weekSet.daysTo(day);
    // Whole weeks, rounded towards minus infinity, then a modulo that is never negative.
    const qint64 weeks = days >= 0 ? days / 7 : -((-days + 6) / 7);
    // Eight days early: weeks is -2, shifted to 6, so week 7.
    return int(((weeks % 8) + 8) % 8) + 1;
}

QDate parseSettingsDate(const QString& text) {
    // \2 repeats the first separator: 2024/1-5 fails.
    static const QRegularExpression re(u"^\\s*(\\d{4})([/-])(\\d{1,2})\\2(\\d{1,2})\\s*$"_s);
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    // 2023/2/30 matches, yet gives an invalid QDate.
    return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

QString weekSetErrorText(const QString& installDir) {
    return u"週データ更新日付取得エラー\n"_s + installDir;
}

} // namespace orders
