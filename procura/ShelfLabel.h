#pragma once

#include <core/Settings.h>

#include <QString>

#include <optional>

namespace procura {

// The label options of the installation's settings.
struct LabelOptions {
    int taxRate = 5;           // TAXRATE: percent included in 金額１０
    int taxMethod = 1;         // TanpinCalcTaxMethod: 0 truncate, 1 round up, 2 round half up
    int pricePattern = 3;      // TagPricePat: 2 （税込）, 3 price without tax, 4 tax
    bool listPrice = false;    // TeikaPrint 1: the second line is 定価 and 金額１
    bool nameSub = false;      // GnameSubPrint 1: the second line is 商品名サブ
    bool model = false;        // katabantagprint "YES": the second line is 型番１
    bool janBarcode = false;   // GcodeJanPrint not 0: the barcode is the JAN's
    bool perUnitCount = false; // ShiireBarcodeSelect "YES": quantity × バーコード発行数 labels
    int labelSelectShiire = 2; // LabelSelectShiire
    bool kaiTagPrint = false;  // KaiTagPrint "YES"
    int printerIndex = 0;      // KaiPrnIndex
    double widthMm = 40;       // Procura.INI [Kaitori] LabelWidth: the label stock
    double heightMm = 30;      // Procura.INI [Kaitori] LabelHeight

    static LabelOptions from(const core::Settings& s);
};

// The goods master and genre fields one label is made of.
struct LabelGoods {
    QString code;             // 商品コード
    QString name;             // 商品名
    QString nameSub;          // 商品名サブ
    QString model;            // 型番１
    QString jan;              // ＪＡＮ
    qint64 listPrice = 0;     // 金額１
    qint64 price = 0;         // 金額１０, tax included
    qint64 taxKind = 0;       // 税種別; 2: no tax note
    qint64 labelsPerUnit = 0; // バーコード発行数
    bool genrePrints = false; // the genre of the code's first three characters exists with Ｒ印刷 "1"
};

enum class Symbology { None, Ean13, Ean8, Itf };

// What one label shows.
struct ShelfLabel {
    QString name;       // the first 18 characters of the goods name
    QString secondLine; // 定価, 商品名サブ or 型番１, or empty
    QString price;      // "¥1,050"
    QString taxNote;    // "（税込）", "税抜¥1,000", "消費税¥50" or empty
    Symbology symbology = Symbology::None;
    QString barcodeData; // the digits the symbol is built from (without an EAN check digit)
    QString codeText;    // the text under the barcode
    bool operator==(const ShelfLabel&) const = default;
};

// The consumption tax included in a price at rate percent, t = p × r ÷ (100 + r), computed exactly
// in integers and made whole by method: 0 truncates, 1 rounds up, 2 rounds half up (any other value
// truncates). A negative price gives the negated tax of its amount.
qint64 includedTax(qint64 price, int rate, int method);

// An amount with thousands separators, no decimals: 1050 → "1,050".
QString amountText(qint64 amount);

// True when digits is all decimal digits whose last one is the EAN check digit of the others (JAN
// of 13 or 8 digits).
bool validEanCheck(const QString& digits);

// The label of a goods, or nothing when the goods gets none (genre missing or not printing,
// バーコード発行数 0 or less).
std::optional<ShelfLabel> makeShelfLabel(const LabelGoods& goods, const LabelOptions& options);

// How many labels a line of quantity gets: the quantity, times バーコード発行数 with
// ShiireBarcodeSelect "YES"; 0 for a quantity of 0 or less.
qint64 labelCount(qint64 quantity, qint64 labelsPerUnit, const LabelOptions& options);

} // namespace procura
