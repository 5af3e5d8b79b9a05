/*
 * Checks the CP932 conversion in both directions, the width of text and the cutting of text to a
 * width. The conversion test compares against bytes written out by hand, while the cutting test
 * builds its input and most expected values with encode, so it can be relied on only when the
 * conversion test passes.
 */
#include <platform/Cp932.h>

#include <gtest/gtest.h>

#include "QtPrinters.h"

using namespace plat;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

TEST(Cp932, RoundTripsTextOfTheStoreFiles) {
    struct Case {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"ABC 123", QByteArrayLiteral("ABC 123")},
        {"～", QByteArrayLiteral("\x81\x60")}, // U+FF5E, the wave dash of CP932
        {"－", QByteArrayLiteral("\x81\x7C")},
        {"①", QByteArrayLiteral("\x87\x40")},
        {"ｱｲ", QByteArrayLiteral("\xB1\xB2")},
        {"ソフト", QByteArrayLiteral("\x83\x5C\x83\x74\x83\x67")}, // second byte 0x5C
        {"髙", QByteArrayLiteral("\xFB\xFC")},
        {"~\\", QByteArrayLiteral("~\\")},
    };
    for (const Case& c : cases) {
        // Starts as false, so encode itself has to report success.
        bool ok = false;
        EXPECT_EQ(cp932::encode(u8(c.text), &ok), c.bytes) << c.text;
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(cp932::decode(c.bytes, &ok), u8(c.text)) << c.text;
        EXPECT_TRUE(ok) << c.text;
        // The width equals the byte count: ｱｲ gives 2, ソフト gives 6.
        EXPECT_EQ(cp932::width(u8(c.text)), c.bytes.size()) << c.text;
    }
}

TEST(Cp932, ReportsWhatItCannotConvert) {
    bool ok = true;
    // The emoji is two UTF-16 units but gives one question mark, not two.
    EXPECT_EQ(cp932::encode(u8("a😀b"), &ok), QByteArrayLiteral("a?b"));
    EXPECT_FALSE(ok);

    ok = true;
    // A lone trail byte 0x80 and a lead byte cut off at the end.
    EXPECT_EQ(cp932::decode(QByteArrayLiteral("A\x80"
                                              "B\x82"),
                            &ok),
              u8("A\uFFFDB\uFFFD"));
    EXPECT_FALSE(ok);
}

TEST(Cp932, CutsAtCharacterBoundaries) {
    const QByteArray text = cp932::encode(u8("AＢCｱ漢"));
    ASSERT_EQ(text.size(), 7); // A, Ｂ(2), C, ｱ, 漢(2)
    struct Case {
        int width;
        QByteArray expected;
    } cases[] = {
        {0, {}},
        {1, QByteArrayLiteral("A")},
        {2, QByteArrayLiteral("A")}, // not through Ｂ
        {3, cp932::encode(u8("AＢ"))},
        {5, cp932::encode(u8("AＢCｱ"))},
        {6, cp932::encode(u8("AＢCｱ"))}, // not through 漢
        {7, text},
        {20, text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp932::cut(text, c.width), c.expected) << c.width;
    // Each kanji takes 2, so two fit into 5 and a third would end at 6.
    EXPECT_EQ(cp932::encodeCut(u8("発注仕入"), 5), cp932::encode(u8("発注")));
}
