/*
 * Checks the conversion of full-width text to half-width forms through a table of input and
 * expected output. A voiced kana becomes two characters, ガ turning into ｶ and ﾞ, so the result can
 * be longer than the input.
 */
#include <platform/HalfWidthKana.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(HalfWidthKana, KatakanaLettersAndSignsTakeTheirHalfWidthForms) {
    const std::pair<QString, QString> cases[] = {
        {u"ショウユ　５００ＭＬ"_s, u"ｼｮｳﾕ 500ML"_s},
        {u"ガギグゲゴ ヅデド バピ ヴ"_s, u"ｶﾞｷﾞｸﾞｹﾞｺﾞ ﾂﾞﾃﾞﾄﾞ ﾊﾞﾋﾟ ｳﾞ"_s},
        {u"ポテトチップス・ミニ"_s, u"ﾎﾟﾃﾄﾁｯﾌﾟｽ･ﾐﾆ"_s},
        {u"USBケーブル"_s, u"USBｹｰﾌﾞﾙ"_s},
        {u"「ヲ」。、゛゜"_s, u"｢ｦ｣｡､ﾞﾟ"_s},
        {u"！＃＄％＆（）＝～"_s, u"!#$%&()=~"_s},
        // No half-width form: kept as written.
        {u"ひらがな ヮヵヶ 漢字 ￥ ｱｲｳ"_s, u"ひらがな ヮヵヶ 漢字 ￥ ｱｲｳ"_s},
    };
    for (const auto& [text, half] : cases)
        EXPECT_EQ(plat::halfWidthKana(text), half) << text.toStdString();
}

} // namespace
