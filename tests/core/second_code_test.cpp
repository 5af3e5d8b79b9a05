/*
 * Checks one table that leads from a setting number to a code and from there to two column names.
 */
#include <core/SecondCode.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace core;

// The setting number, the code it chooses and that code's columns in GoodsMst and in Hattyu.
TEST(SecondCode, SettingChoosesTheColumns) {
    // The last code has a full-width digit in GoodsMst and a half-width one in Hattyu, so one name
    // cannot serve both tables.
    const struct {
        int setting;
        std::optional<SecondCode> code;
        const char16_t* master;
        const char16_t* order;
    } cases[] = {
        {0, SecondCode::Jan, u"ＪＡＮ", u"ＪＡＮ"},
        {1, SecondCode::Instore, u"インストアコード", u"インストアコード"},
        {2, SecondCode::Barcode, u"バーコード", u"バーコード"},
        {3, SecondCode::Model, u"型番１", u"型番1"},
        {4, std::nullopt, u"", u""},
        {-1, std::nullopt, u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(secondCodeFor(c.setting), c.code) << c.setting;
        // Numbers outside 0 to 3 give no code, and an empty optional must not be dereferenced.
        if (c.code) {
            EXPECT_EQ(masterField(*c.code), QString::fromUtf16(c.master)) << c.setting;
            EXPECT_EQ(orderField(*c.code), QString::fromUtf16(c.order)) << c.setting;
        }
    }
}
