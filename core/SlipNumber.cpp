/*
 * Builds slip numbers and takes them apart by position: eight characters of day, the kind digit at
 * index 8, then the serial. Day 20080501, kind 2 and serial 42 give 2008050120042. kindOf() looks
 * at the length and the ninth character alone, while isSlipNumber() also wants 13 digits, and
 * serialOf() relies on that stricter test.
 */
#include "SlipNumber.h"

using namespace Qt::StringLiterals;

namespace core {

std::optional<SlipKind> kindOf(const QString& slipNo) {
    if (slipNo.size() < 9)
        return std::nullopt;
    const QChar c = slipNo[8];
    if (c < u'0' || c > u'3')
        return std::nullopt;
    return SlipKind(c.toLatin1());
}

QString kindName(SlipKind kind) {
    switch (kind) {
    case SlipKind::Order:
        return u"発注"_s;
    case SlipKind::Cancelled:
        return u"発注取消"_s;
    case SlipKind::Purchase:
        return u"仕入"_s;
    case SlipKind::Return:
        return u"仕入返品"_s;
    }
    return {};
}

QString kindCondition(SlipKind kind, const QString& column) {
    // SQL substr counts from 1, so its position 9 is index 8 in kindOf().
    return u"substr(%1, 9, 1) = '%2'"_s.arg(column, kindDigit(kind));
}

QString formatSerial(int serial) {
    // "%04.04d": at least four digits with leading zeros; a larger number keeps all its digits.
    if (serial < 0)
        return u"-"_s + QString::number(-qint64(serial)).rightJustified(4, u'0');
    return QString::number(serial).rightJustified(4, u'0');
}

QString slipNumber(const QString& businessDay, SlipKind kind, int serial) {
    // The serial must stay within 0..9999: 10000 would give 14 characters, which isSlipNumber()
    // rejects.
    return businessDay + kindDigit(kind) + formatSerial(serial);
}

QString withKind(const QString& slipNo, SlipKind kind) {
    QString s = slipNo;
    if (s.size() >= 9)
        s[8] = kindDigit(kind);
    return s;
}

bool isSlipNumber(const QString& text) {
    if (text.size() != 13)
        return false;
    for (int i = 0; i < 13; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return false;
    }
    return kindOf(text).has_value();
}

int serialOf(const QString& slipNo) {
    return isSlipNumber(slipNo) ? slipNo.mid(9, 4).toInt() : 0;
}

} // namespace core
