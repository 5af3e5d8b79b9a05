#pragma once

#include <QList>
#include <QString>

// The word lists the demo masters are made from: departments with their goods, variants, price
// ranges and case sizes, the makers' and suppliers' name parts, shops and staff. Readings are
// full-width katakana; the goods master keeps them half-width.
namespace storedb::catalog {

struct Word {
    QString text;
    QString kana;
};

struct Department {
    QString code; // 部門コード, three digits; the first three digits of its goods codes
    QString name;
    int weight;           // share of the goods
    int priceLo, priceHi; // selling price range in yen
    bool modelNumbers;    // goods carry 型番１
    QString rPrint;       // GenreMst.Ｒ印刷: "1" shelf labels are printed
    QString makerSuffix;
    QString makerSuffixKana;
    QList<Word> items;
    QList<Word> variants;
    QList<int> caseSizes; // 容量 choices
};

const QList<Department>& departments();
const QList<Word>& makerPrefixes(); // invented place and nature words
const QList<QString>& supplierRegions();
const QList<QString>& supplierSuffixes();
const QList<QString>& prefectures();
const QList<QString>& towns();
const QList<QString>& familyNames();
const QList<QString>& givenNames();
const QList<QString>& subNames();      // 商品名サブ
const QList<QString>& supplierNotes(); // 備考
const QList<QString>& colourCodes();   // 型番２

} // namespace storedb::catalog
