/*
 * Checks the texts and the barcode worked out for a shelf label, without printing anything.
 * Several tests change one field of the sample goods or one option, run makeShelfLabel through
 * labelOf and compare the finished label; the label count, the included tax, the amount text and
 * the check digit are called directly. An options object is often kept from one step to the next,
 * so an option set early still counts later in that test.
 */
#include <procura/ShelfLabel.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

// Goods that get a label as they stand: genrePrints is true and labelsPerUnit is above 0. The JAN
// has a valid check digit, and the price 1050 holds exactly 50 of tax at 5 %.
LabelGoods chocolate() {
    LabelGoods g;
    g.code = u"100000000001"_s;
    g.name = u"チョコレート　ミルク　ビターアソート大袋"_s; // 21 characters
    g.nameSub = u"５０ｇ"_s;
    g.model = u"CH-100"_s;
    g.jan = u"4900000000016"_s;
    g.listPrice = 1200;
    g.price = 1050;
    g.labelsPerUnit = 2;
    g.genrePrints = true;
    return g;
}

// EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value. When
// there is no label an empty one goes back, so the test goes on without reading an empty optional.
ShelfLabel labelOf(const LabelGoods& g, const LabelOptions& o) {
    const std::optional<ShelfLabel> l = makeShelfLabel(g, o);
    EXPECT_TRUE(l.has_value());
    return l.value_or(ShelfLabel{});
}

} // namespace

TEST(ShelfLabel, LabelsPerLine) {
    LabelOptions o;
    EXPECT_EQ(labelCount(3, 2, o), 3);
    o.perUnitCount = true;
    EXPECT_EQ(labelCount(3, 2, o), 6);
    EXPECT_EQ(labelCount(0, 2, o), 0);
    EXPECT_EQ(labelCount(-2, 2, o), 0); // a returned quantity prints nothing
}

TEST(ShelfLabel, TaxNoteByPattern) {
    LabelOptions o; // TAXRATE 5, rounding up
    const struct {
        int pattern;
        qint64 taxKind;
        const char16_t* note;
    } cases[] = {
        {2, 0, u"（税込）"},  {3, 0, u"税抜¥1,000"}, {4, 0, u"消費税¥50"},
        {1, 0, u""},          {5, 0, u""},           {3, 2, u""}, // 税種別 2: never a note
        {4, 1, u"消費税¥50"},
    };
    // The price text stays the same throughout and only the note changes: 1050 × 5 ÷ 105 = 50 of
    // tax, which leaves 1,000 without it.
    for (const auto& c : cases) {
        o.pricePattern = c.pattern;
        LabelGoods g = chocolate();
        g.taxKind = c.taxKind;
        const ShelfLabel l = labelOf(g, o);
        EXPECT_EQ(l.taxNote, QString::fromUtf16(c.note)) << c.pattern << " " << c.taxKind;
        EXPECT_EQ(l.price, u"¥1,050"_s);
    }
}

TEST(ShelfLabel, TaxMethods) {
    // 1000 × 5 ÷ 105 = 47.6…: method 0 cuts it to 47, method 1 rounds up and method 2 rounds half
    // up, both to 48. An exact 50 stays 50 even when rounding up.
    EXPECT_EQ(includedTax(1000, 5, 0), 47);
    EXPECT_EQ(includedTax(1000, 5, 1), 48);
    EXPECT_EQ(includedTax(1000, 5, 2), 48);
    EXPECT_EQ(includedTax(1050, 5, 0), 50);
    EXPECT_EQ(includedTax(1050, 5, 1), 50);
    // 1105 × 10 ÷ 110 = 100.45…
    EXPECT_EQ(includedTax(1105, 10, 0), 100);
    EXPECT_EQ(includedTax(1105, 10, 1), 101);
    EXPECT_EQ(includedTax(1105, 10, 2), 100);
    // 1155 × 10 ÷ 110 = 105 exactly; 1161 × 10 ÷ 110 = 105.54… rounds half up to 106.
    EXPECT_EQ(includedTax(1155, 10, 1), 105);
    EXPECT_EQ(includedTax(1161, 10, 2), 106);
    EXPECT_EQ(includedTax(0, 5, 1), 0);
    EXPECT_EQ(includedTax(1000, 0, 1), 0);
    // Cutting goes towards zero: -47.6… becomes -47, not -48.
    EXPECT_EQ(includedTax(-1000, 5, 0), -47);
    EXPECT_EQ(includedTax(1000, 5, 7), 47); // an unknown method truncates
}

// Prices whose tax p × 0.05 ÷ 1.05 in floating point lands beside a whole number and so is cut the
// wrong way; in integers the tax is exact.
TEST(ShelfLabel, TaxExactWhereFloatingPointIsWrong) {
    const struct {
        qint64 price;
        int method;
        qint64 tax;
    } cases[] = {
        {399, 1, 19},  {651, 1, 31},   {798, 1, 38},   {903, 1, 43}, {1302, 1, 62},
        {1281, 0, 61}, {2562, 0, 122}, {2667, 0, 127}, {399, 0, 19}, {1281, 2, 61},
    };
    for (const auto& c : cases)
        EXPECT_EQ(includedTax(c.price, 5, c.method), c.tax) << c.price << " method " << c.method;
    LabelOptions o;
    o.pricePattern = 3;
    LabelGoods g = chocolate();
    g.price = 399;
    // 399 × 5 ÷ 105 is exactly 19, so 380 remains; a tax rounded up to 20 would show 379.
    EXPECT_EQ(labelOf(g, o).taxNote, u"税抜¥380"_s);
}

TEST(ShelfLabel, AmountsWithThousandsSeparators) {
    EXPECT_EQ(amountText(0), u"0"_s);
    EXPECT_EQ(amountText(999), u"999"_s);
    EXPECT_EQ(amountText(1000), u"1,000"_s);
    EXPECT_EQ(amountText(12345678), u"12,345,678"_s);
    EXPECT_EQ(amountText(-1500), u"-1,500"_s);
}

TEST(ShelfLabel, NameAndSecondLine) {
    LabelOptions o;
    LabelGoods g = chocolate();
    EXPECT_EQ(labelOf(g, o).name, g.name.left(18));
    EXPECT_TRUE(labelOf(g, o).secondLine.isEmpty());
    // The options add up from here on, so each step shows that the newly set one wins over those
    // before it.
    o.model = true;
    EXPECT_EQ(labelOf(g, o).secondLine, u"CH-100"_s);
    o.nameSub = true;
    EXPECT_EQ(labelOf(g, o).secondLine, u"５０ｇ"_s);
    o.listPrice = true; // 定価 comes first
    EXPECT_EQ(labelOf(g, o).secondLine, u"定価 ¥1,200"_s);
}

TEST(ShelfLabel, BarcodeByTheJansLength) {
    LabelOptions o;
    o.janBarcode = true;
    const struct {
        const char16_t* jan;
        Symbology symbology;
        const char16_t* data;
        const char16_t* text;
    } cases[] = {
        {u"4900000000016", Symbology::Ean13, u"490000000001", u"4900000000016"},
        {u"49012347", Symbology::Ean8, u"4901234", u"49012347"},
        // A wrong check digit, another length or letters: the goods code's ITF.
        {u"4900000000017", Symbology::Itf, u"100000000001", u"100-000000-001"},
        {u"49012348", Symbology::Itf, u"100000000001", u"100-000000-001"},
        {u"490000000001", Symbology::Itf, u"100000000001", u"100-000000-001"},
        {u"49A0000000016", Symbology::Itf, u"100000000001", u"100-000000-001"},
        {u"", Symbology::Itf, u"100000000001", u"100-000000-001"},
    };
    // A JAN with a valid check digit goes into the symbol without that digit, 13 digits as 12 and
    // 8 as 7, while the text below it keeps all of them.
    for (const auto& c : cases) {
        LabelGoods g = chocolate();
        g.jan = QString::fromUtf16(c.jan);
        const ShelfLabel l = labelOf(g, o);
        EXPECT_EQ(l.symbology, c.symbology) << g.jan.toStdString();
        EXPECT_EQ(l.barcodeData, QString::fromUtf16(c.data)) << g.jan.toStdString();
        EXPECT_EQ(l.codeText, QString::fromUtf16(c.text)) << g.jan.toStdString();
    }
    // Without GcodeJanPrint the goods code, whatever the JAN.
    o.janBarcode = false;
    EXPECT_EQ(labelOf(chocolate(), o).symbology, Symbology::Itf);
    // A goods code that is no even run of digits gets no symbol, only its text.
    LabelGoods odd = chocolate();
    odd.code = u"10000000000A"_s;
    const ShelfLabel l = labelOf(odd, o);
    EXPECT_EQ(l.symbology, Symbology::None);
    EXPECT_EQ(l.codeText, u"100-000000-00A"_s);
}

TEST(ShelfLabel, NoLabel) {
    LabelOptions o;
    LabelGoods g = chocolate();
    g.genrePrints = false;
    EXPECT_FALSE(makeShelfLabel(g, o));
    // A fresh copy has genrePrints true again, so only the zero count can stop the label.
    g = chocolate();
    g.labelsPerUnit = 0;
    EXPECT_FALSE(makeShelfLabel(g, o));
}

TEST(ShelfLabel, EanCheckDigit) {
    EXPECT_TRUE(validEanCheck(u"4569951116179"_s));
    // Weights 3 and 1 alternate leftwards from the digit before the check digit: 9 + 2 + 3 + 0 +
    // 24 + 5 + 12 = 55, and the check digit 5 makes it 60.
    EXPECT_TRUE(validEanCheck(u"45801235"_s));
    EXPECT_FALSE(validEanCheck(u"4569951116178"_s));
    EXPECT_FALSE(validEanCheck(u""_s));
}
