#include <core/SlipNumber.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace core;

TEST(SlipNumber, FormatAndParts) {
    EXPECT_EQ(formatSerial(7), u"0007"_s);
    EXPECT_EQ(formatSerial(9999), u"9999"_s);
    EXPECT_EQ(formatSerial(0), u"0000"_s);
    EXPECT_EQ(formatSerial(12345), u"12345"_s); // "%04.04d" keeps every digit

    const QString order = slipNumber(u"20080501"_s, SlipKind::Order, 12);
    EXPECT_EQ(order, u"2008050100012"_s);
    EXPECT_EQ(slipNumber(u"20080501"_s, SlipKind::Return, 7), u"2008050130007"_s);
    EXPECT_EQ(withKind(order, SlipKind::Purchase), u"2008050120012"_s);
    EXPECT_EQ(withKind(order, SlipKind::Cancelled), u"2008050110012"_s);
    EXPECT_EQ(serialOf(order), 12);
}

TEST(SlipNumber, Recognition) {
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
