// The numbers and the fixed positions of handheld records.
#include <scanload/HandheldRecord.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using scanload::HandheldRecord;
using scanload::parseDecimal;

namespace {

// Blanks count only ahead of the number: a trailing or inner blank, a second sign or full-width
// digits make the whole text no number, not a shorter one. The last two rows are the range: twenty
// nines overflow qint64 and give nullopt, while its maximum still parses.
TEST(ParseDecimal, LeadingBlanksAndOneSignOnly) {
    const struct {
        QString text;
        std::optional<qint64> value;
    } cases[] = {
        {u"5"_s, 5},
        {u"0005"_s, 5},
        {u"   12"_s, 12},
        {u"-3"_s, -3},
        {u"  +7"_s, 7},
        {u"  -0"_s, 0},
        {u""_s, std::nullopt},
        {u"   "_s, std::nullopt},
        {u"12 "_s, std::nullopt},
        {u"1 2"_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u"+-1"_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"１２"_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
        {u"9223372036854775807"_s, std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDecimal(c.text), c.value) << c.text.toStdString();
}

TEST(HandheldRecord, ShortLayoutPositions) {
    //                 1-15           16-20 21-26 27 28
    const QByteArray line = "4900000000016  00012000150"
                            "4"
                            "x";
    // The pieces add up to 15 + 5 + 6 + 1 + 1. An assertion, since a miscounted literal would make
    // each later mismatch misleading.
    ASSERT_EQ(line.size(), 28);
    const HandheldRecord r = HandheldRecord::cut(line, HandheldRecord::Layout::Short);
    EXPECT_EQ(r.code, "4900000000016  ");
    EXPECT_EQ(r.quantity, "00012");
    EXPECT_EQ(r.price, "000150");
    EXPECT_EQ(r.attribute, "4");
    EXPECT_TRUE(r.supplier.isEmpty());
}

TEST(HandheldRecord, LongLayoutPositions) {
    // The fields run 10, 15, 5, 6, 1 and 1 wide, so the code starts at 11 and the attribute is 37.
    // The 14 blanks fill 39 to 52 and put the 7 at 53.
    const QByteArray line = "         2"
                            "100000000001   "
                            "   10"
                            "   120"
                            "4"
                            "1"
                            "              "
                            "7";
    ASSERT_EQ(line.size(), 53);
    const HandheldRecord r = HandheldRecord::cut(line, HandheldRecord::Layout::Long);
    EXPECT_EQ(r.supplier, "         2");
    EXPECT_EQ(r.code, "100000000001   ");
    EXPECT_EQ(r.quantity, "   10");
    EXPECT_EQ(r.price, "   120");
    EXPECT_EQ(r.attribute, "4");
    EXPECT_EQ(r.digit38, "1");
    EXPECT_EQ(r.digit53, "7");
}

TEST(HandheldRecord, ShortLineGivesShortFields) {
    // With 17 characters the code takes 15 and the quantity the 2 left; fields beyond the end come
    // out empty.
    const HandheldRecord r = HandheldRecord::cut("12345678901234567", HandheldRecord::Layout::Short);
    EXPECT_EQ(r.code, "123456789012345");
    EXPECT_EQ(r.quantity, "67");
    EXPECT_TRUE(r.price.isEmpty());
    EXPECT_TRUE(r.attribute.isEmpty());
}

TEST(TrimmedBlanks, ControlsAndSpacesAtBothEnds) {
    EXPECT_EQ(scanload::trimmedBlanks(u"\t 12 3 \r"_s), u"12 3"_s);
    // The full-width space stays, which QString::trimmed would have removed.
    EXPECT_EQ(scanload::trimmedBlanks(u"　全角　"_s), u"　全角　"_s);
}

} // namespace
