#include "ShelfLabel.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

// The yen sign as the label fonts draw it (a backslash stays a backslash in the IPA faces).
const QString Yen = u"¥"_s;

bool allDigits(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "123-456789-012": the goods code as it stands under its ITF symbol.
QString groupedCode(const QString& code) {
    if (code.size() != 12)
        return code;
    return code.left(3) + u'-' + code.mid(3, 6) + u'-' + code.mid(9, 3);
}

} // namespace

LabelOptions LabelOptions::from(const core::Settings& s) {
    LabelOptions o;
    o.taxRate = s.taxRate;
    o.taxMethod = s.tanpinCalcTaxMethod;
    o.pricePattern = s.tagPricePat;
    o.listPrice = s.teikaPrint == 1;
    o.nameSub = s.gnameSubPrint == 1;
    o.model = s.on(s.katabanTagPrint);
    o.janBarcode = s.gcodeJanPrint != 0;
    o.perUnitCount = s.on(s.shiireBarcodeSelect);
    o.labelSelectShiire = s.labelSelectShiire;
    o.kaiTagPrint = s.on(s.kaiTagPrint);
    o.printerIndex = s.kaiPrnIndex;
    // The label stock: a common 40 × 30 mm price label unless the installation says otherwise.
    const auto size = [&](const QString& key, double def) {
        bool ok = false;
        const double v = s.procuraFile.readString(u"Kaitori"_s, key).toDouble(&ok);
        return ok && v >= 10 && v <= 300 ? v : def;
    };
    o.widthMm = size(u"LabelWidth"_s, 40);
    o.heightMm = size(u"LabelHeight"_s, 30);
    return o;
}

qint64 includedTax(qint64 price, int rate, int method) {
    if (price < 0)
        return -includedTax(-price, rate, method);
    if (rate <= 0)
        return 0;
    const qint64 num = price * rate;
    const qint64 den = 100 + qint64(rate);
    switch (method) {
    case 1:
        return (num + den - 1) / den;
    case 2:
        return (2 * num + den) / (2 * den);
    default:
        return num / den;
    }
}

QString amountText(qint64 amount) {
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(amount);
}

bool validEanCheck(const QString& digits) {
    if (!allDigits(digits) || digits.size() < 2)
        return false;
    // Weights 3 and 1 from the digit left of the check digit.
    int sum = 0;
    const int n = int(digits.size()) - 1;
    for (int i = 0; i < n; ++i) {
        const int d = digits[n - 1 - i].unicode() - u'0';
        sum += i % 2 == 0 ? 3 * d : d;
    }
    return (10 - sum % 10) % 10 == digits[n].unicode() - u'0';
}

std::optional<ShelfLabel> makeShelfLabel(const LabelGoods& g, const LabelOptions& o) {
    if (!g.genrePrints || g.labelsPerUnit <= 0)
        return std::nullopt;
    ShelfLabel l;
    l.name = g.name.left(18);

    // A JAN prints as the symbol of its length; anything else falls back to the goods code's ITF,
    // so a label never carries a symbol that scans as another number.
    const QString jan = g.jan.trimmed();
    if (o.janBarcode && jan.size() == 13 && validEanCheck(jan)) {
        l.symbology = Symbology::Ean13;
        l.barcodeData = jan.left(12);
        l.codeText = jan;
    } else if (o.janBarcode && jan.size() == 8 && validEanCheck(jan)) {
        l.symbology = Symbology::Ean8;
        l.barcodeData = jan.left(7);
        l.codeText = jan;
    } else {
        const QString code = g.code.trimmed();
        l.codeText = groupedCode(code);
        if (code.size() % 2 == 0 && allDigits(code)) {
            l.symbology = Symbology::Itf;
            l.barcodeData = code;
        }
    }

    if (o.listPrice)
        l.secondLine = u"定価 "_s + Yen + amountText(g.listPrice);
    else if (o.nameSub)
        l.secondLine = g.nameSub.left(18);
    else if (o.model)
        l.secondLine = g.model;

    const qint64 tax = includedTax(g.price, o.taxRate, o.taxMethod);
    if (g.taxKind != 2) {
        switch (o.pricePattern) {
        case 2:
            l.taxNote = u"（税込）"_s;
            break;
        case 3:
            l.taxNote = u"税抜"_s + Yen + amountText(g.price - tax);
            break;
        case 4:
            l.taxNote = u"消費税"_s + Yen + amountText(tax);
            break;
        default:
            break;
        }
    }
    l.price = Yen + amountText(g.price);
    return l;
}

qint64 labelCount(qint64 quantity, qint64 labelsPerUnit, const LabelOptions& o) {
    if (quantity <= 0)
        return 0;
    return o.perUnitCount ? quantity * std::max<qint64>(labelsPerUnit, 0) : quantity;
}

} // namespace procura
