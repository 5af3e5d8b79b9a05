/*
 * Checks the 13-character slip number: eight digits of day, one of kind, four of serial.
 * slipNumber() and withKind() build it, isSlipNumber(), serialOf() and kindOf() take it apart, and
 * kindCondition() gives the same kind test as SQL text.
 */
#include <core/SlipNumber.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace core;

TEST(SlipNumber, FormatAndParts) {
    EXPECT_EQ(formatSerial(7), u"0007"_s);
    EXPECT_EQ(formatSerial(9999), u"9999"_s);
    EXPECT_EQ(formatSerial(0), u"0000"_s);
    // Nothing is cut off, so a serial above 9999 would make the number longer than 13 characters,
    // a form isSlipNumber() rejects.
    EXPECT_EQ(formatSerial(12345), u"12345"_s); // "%04.04d" keeps every digit

    const QString order = slipNumber(u"20080501"_s, SlipKind::Order, 12);
    EXPECT_EQ(order, u"2008050100012"_s);
    EXPECT_EQ(slipNumber(u"20080501"_s, SlipKind::Return, 7), u"2008050130007"_s);
    // Only the ninth character changes; day and serial stay, so 2008050100012 becomes
    // 2008050120012.
    EXPECT_EQ(withKind(order, SlipKind::Purchase), u"2008050120012"_s);
    EXPECT_EQ(withKind(order, SlipKind::Cancelled), u"2008050110012"_s);
    EXPECT_EQ(serialOf(order), 12);
}

TEST(SlipNumber, Recognition) {
    // The rejected texts are an unknown kind digit 4, 12 and 14 digits, a letter O for a zero,
    // full-width digits and an empty text.
    const struct {
        const char16_t* text;
        bool ok;
    } cases[] = {
        {u"2008050100012", true},      {u"2008050130012", true},
        {u"2008050140012", false},     {u"200805010001", false},
        {u"20080501000123", false},    {u"2008050100O12", false},
        {u"２００８050100012", false}, {u"", false},
    };
    for (const auto& c : cases) {
        const QString t = QString::fromUtf16(c.text);
        EXPECT_EQ(isSlipNumber(t), c.ok) << t.toStdString();
        if (!c.ok) {
            EXPECT_EQ(serialOf(t), 0) << t.toStdString();
        }
    }
}

TEST(SlipNumber, KindOfANumber) {
    const struct {
        const char16_t* text;
        std::optional<SlipKind> kind;
        const char16_t* name;
    } cases[] = {
        {u"2008050100012", SlipKind::Order, u"発注"},    {u"2008050110012", SlipKind::Cancelled, u"発注取消"},
        {u"2008050120012", SlipKind::Purchase, u"仕入"}, {u"2008050130012", SlipKind::Return, u"仕入返品"},
        {u"2008050140012", std::nullopt, u""},           {u"20080501", std::nullopt, u""},
    };
    for (const auto& c : cases) {
        const QString t = QString::fromUtf16(c.text);
        EXPECT_EQ(kindOf(t), c.kind) << t.toStdString();
        // Needed before *c.kind, and it also keeps t[8] within the text: "20080501" ends at index
        // 7.
        if (c.kind) {
            EXPECT_EQ(kindDigit(*c.kind), t[8]) << t.toStdString();
            EXPECT_EQ(kindName(*c.kind), QString::fromUtf16(c.name)) << t.toStdString();
        }
    }
    // The SQL test the order-quantity index and the order searches share.
    EXPECT_EQ(kindCondition(SlipKind::Order), u"substr(発注番号, 9, 1) = '0'"_s);
    // The column may carry a table alias. SQL's substr counts from 1, so position 9 is the
    // character t[8] above.
    EXPECT_EQ(kindCondition(SlipKind::Return, u"h.発注番号"_s), u"substr(h.発注番号, 9, 1) = '3'"_s);
}
