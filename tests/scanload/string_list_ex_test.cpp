// Splitting a reorder-point list line into its fields.
#include <scanload/Stringlistex.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Case {
    QString line;
    QStringList fields;
};

class CommaTextEx : public ::testing::TestWithParam<Case> {};

TEST_P(CommaTextEx, SplitsAsTheListsAreWritten) {
    scanload::TStringListEx list;
    list.CommaTextEx(u"stale,contents"_s);
    list.CommaTextEx(GetParam().line);
    EXPECT_EQ(list.strings(), GetParam().fields) << GetParam().line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommaTextEx,
    ::testing::Values(
        Case{u""_s, {}}, Case{u"   "_s, {}}, Case{u"a,b,c"_s, {u"a"_s, u"b"_s, u"c"_s}},
        // Leading blanks are skipped, spaces inside and at the end of a field are kept.
        Case{u"x, a ,b"_s, {u"x"_s, u"a "_s, u"b"_s}},
        Case{u"  left,in side  "_s, {u"left"_s, u"in side  "_s}},
        // Two commas give an empty field; a comma at the end adds none.
        Case{u"a,,b"_s, {u"a"_s, u""_s, u"b"_s}}, Case{u"a,b,"_s, {u"a"_s, u"b"_s}},
        Case{u",a"_s, {u""_s, u"a"_s}},
        // Quoted fields: commas inside, "" for one quote; text after the closing quote is a new field.
        Case{uR"("a,b",c)"_s, {u"a,b"_s, u"c"_s}}, Case{uR"("say ""hi""",x)"_s, {uR"(say "hi")"_s, u"x"_s}},
        Case{uR"("ab"cd,e)"_s, {u"ab"_s, u"cd"_s, u"e"_s}}, Case{uR"("unclosed)"_s, {u"unclosed"_s}},
        Case{uR"("",x)"_s, {u""_s, u"x"_s}},
        // A control character ends an unquoted field; the text goes on as a new field.
        Case{u"ab\tcd,e"_s, {u"ab"_s, u"cd"_s, u"e"_s}}, Case{u"a,b\r"_s, {u"a"_s, u"b"_s}},
        // Double-byte characters are taken whole; a NUL ends the text.
        Case{u"商品コード,ＪＡＮ　名,数量"_s, {u"商品コード"_s, u"ＪＡＮ　名"_s, u"数量"_s}},
        Case{u"a,b"_s + QChar(0) + u",c"_s, {u"a"_s, u"b"_s}}));

TEST(CommaTextEx, TenFieldsAndATrailingCommaGiveTenFields) {
    scanload::TStringListEx list;
    list.CommaTextEx(u"4900000000016,2,3,4,5,6,7,8,9,10,"_s);
    EXPECT_EQ(list.count(), 10);
}

} // namespace
