/*
 * Computes modulo-10 check digits and validates whole codes by recomputing the digit from all
 * characters but the last.
 */
#include "Jan.h"

namespace storedb::jan {

int checkDigit(const QString& digits) {
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const QChar c = digits.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        sum += (c.unicode() - u'0') * weight;
        weight = 4 - weight;
    }
    // The outer % 10 turns 10 into 0 when the sum is a multiple of ten; 490123456789 sums to 126
    // and gives 4.
    return (10 - sum % 10) % 10;
}

QString withCheckDigit(const QString& digits) {
    return digits + QChar(u'0' + checkDigit(digits));
}

bool isValid(const QString& code) {
    if (code.size() != 8 && code.size() != 13 && code.size() != 14)
        return false;
    const int check = checkDigit(code.left(code.size() - 1));
    return check >= 0 && code.back() == QChar(u'0' + check);
}

} // namespace storedb::jan
