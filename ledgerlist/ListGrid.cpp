#include "ListGrid.h"

namespace ledgerlist {

QString grouped(qint64 value, int width) {
    // Digits of the magnitude, built from an unsigned value so the smallest qint64 is exact.
    quint64 mag = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    QString digits = QString::number(mag);
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    if (value < 0)
        out.prepend(QLatin1Char('-'));
    return out.rightJustified(width, QLatin1Char(' '));
}

QString supplierCodeText(qint64 code) {
    return QString::asprintf("%04lld", static_cast<long long>(code));
}

} // namespace ledgerlist
