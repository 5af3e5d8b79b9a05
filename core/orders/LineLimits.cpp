/*
 * Supplies the message texts and column marks for slip lines, and the arithmetic that line checks
 * rest on: cell text turned into a number, an overflow-checked product, and an amount signed by
 * mode.
 */
#include "LineLimits.h"

using namespace Qt::StringLiterals;

namespace orders {

namespace limits {

QString quantityMessage() {
    return u"数量は３００００までです"_s;
}
QString amountMessage() {
    return u"処理限度額オーバーです  F10実行は押さないでください"_s;
}
QString totalMessage() {
    return u"処理限度金額オーバー  F10実行は押さないでください"_s;
}
QString entryErrorMessage() {
    return u"入力に誤りがあります"_s;
}

} // namespace limits

QString markCancelled() {
    return u"取消"_s;
}
QString markRaised() {
    return u"増"_s;
}
QString markLowered() {
    return u"減"_s;
}
QString markPriceChanged() {
    return u"金変"_s;
}

std::optional<qint64> checkedProduct(qint64 q, qint64 p) {
    qint64 r = 0;
    if (__builtin_mul_overflow(q, p, &r))
        return std::nullopt;
    return r;
}

std::optional<qint64> cellNumber(const QString& text) {
    qsizetype i = 0;
    if (text.startsWith(u'-'))
        i = 1;
    // Both an empty cell and a lone minus sign end here.
    if (i == text.size())
        return std::nullopt;
    // toLongLong alone would also accept surrounding spaces or a plus sign, so the characters are
    // tested first; full-width digits fail too.
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < u'0' || text[k] > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

qint64 lineAmount(Mode mode, qint64 quantity, qint64 price, qint64 outstandingAmount) {
    // This product is unchecked, so the operands must already be known to fit, as checkedProduct
    // can establish.
    const qint64 amount = quantity * price;
    switch (mode) {
    case Mode::Return:
        return -amount;
    case Mode::Correction:
        // An outstanding 5000 corrected to 8 × 500 gives 4000 - 5000 = -1000.
        return amount - outstandingAmount;
    default:
        return amount;
    }
}

QString quantityMark(qint64 quantity, qint64 outstanding, const QString& current) {
    // Equality is tested before zero, so a quantity of 0 against 0 outstanding is not marked
    // cancelled.
    if (quantity == outstanding)
        return current == markPriceChanged() ? current : QString();
    if (quantity == 0)
        return markCancelled();
    return quantity < outstanding ? markLowered() : markRaised();
}

} // namespace orders
