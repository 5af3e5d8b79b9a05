/*
 * Checks how typed supplier, staff and shop codes are resolved against the master tables, and what
 * the drop-down lists contain. Supplier and staff codes are compared as integers, so letters turn
 * into 0, whereas a shop code becomes a four-digit key and letters in it are refused. Each test
 * gets its own store and a lookup on that store's database, and adds rows to those the fixture
 * brings.
 */
#include <core/orders/MasterLookup.h>

#include <support/StoreFixture.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace orders;

namespace {

class MasterLookupTest : public ::testing::Test {
protected:
    // Must stay declared before lookup: members are initialised in declaration order, and lookup's
    // initialiser calls store.db().
    storetest::StoreFixture store;
    MasterLookup lookup{store.db()};
};

} // namespace

TEST_F(MasterLookupTest, SupplierAndStaffByCodeAsInteger) {
    // Only the supplier table gets a row with code 0, so "ab" below finds a supplier but no staff.
    store.insert(u"Shiire"_s, {{u"仕入先コード"_s, 0}, {u"仕入先名１"_s, u"諸口"_s}});
    struct Case {
        QString text;
        std::optional<QString> supplier; // name found, or not registered
        std::optional<QString> staff;
    };
    const Case cases[] = {
        {u"1"_s, u"東京商事"_s, u"山田太郎"_s},  {u"0002"_s, u"大阪物産"_s, u"佐藤花子"_s},
        {u" 2"_s, u"大阪物産"_s, u"佐藤花子"_s}, {u"ab"_s, u"諸口"_s, std::nullopt}, // letters count as 0
        {u"77"_s, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto s = lookup.supplier(c.text);
        EXPECT_EQ(s.found(), c.supplier.has_value());
        if (c.supplier)
            EXPECT_EQ(s.record.name, *c.supplier);
        else
            EXPECT_EQ(s.message, u"登録されてません"_s);
        const auto t = lookup.staff(c.text);
        EXPECT_EQ(t.found(), c.staff.has_value());
        if (c.staff)
            EXPECT_EQ(t.record.name, *c.staff);
        else
            EXPECT_EQ(t.message, u"登録されてません"_s);
    }
    EXPECT_EQ(lookup.supplier(u"2"_s).record, (SupplierRecord{2, u"大阪物産"_s}));
    // The record carries the code that was found, 0, and not the letters typed.
    EXPECT_EQ(lookup.supplier(u"ab"_s).record.codeText(), u"0"_s);
}

TEST_F(MasterLookupTest, LettersOnlyStaffCodeIsSearchedAsZero) {
    // The same lookup object is asked before and after the insert, so a miss must not be
    // remembered.
    EXPECT_FALSE(lookup.staff(u"abc"_s).found());
    store.insert(u"Staff"_s, {{u"担当者コード"_s, 0}, {u"担当者名"_s, u"共通"_s}});
    const auto r = lookup.staff(u"abc"_s);
    ASSERT_TRUE(r.found());
    EXPECT_EQ(r.record, (StaffRecord{0, u"共通"_s}));
}

TEST_F(MasterLookupTest, ShopByFourDigitKey) {
    struct Case {
        QString text;
        Lookup<ShopRecord>::Status status;
        QString code;
    };
    // Short codes are padded, so "1" is searched as 0001 and "02" as 0002. "-1" passes as a number
    // and is merely not registered, while a letter or a quote makes the code bad. Both failures
    // leave the record's code empty.
    const Case cases[] = {
        {u"1"_s, Lookup<ShopRecord>::Status::Found, u"0001"_s},
        {u"0002"_s, Lookup<ShopRecord>::Status::Found, u"0002"_s},
        {u"02"_s, Lookup<ShopRecord>::Status::Found, u"0002"_s},
        {u"9"_s, Lookup<ShopRecord>::Status::NotFound, {}},
        {u"-1"_s, Lookup<ShopRecord>::Status::NotFound, {}},
        {u"1a"_s, Lookup<ShopRecord>::Status::BadCode, {}},
        {u"'"_s, Lookup<ShopRecord>::Status::BadCode, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto r = lookup.shop(c.text);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.record.code, c.code);
        if (c.status == Lookup<ShopRecord>::Status::NotFound) {
            EXPECT_EQ(r.message, u"登録されてません"_s);
        }
        if (c.status == Lookup<ShopRecord>::Status::BadCode) {
            EXPECT_TRUE(r.message.contains(c.text)) << r.message.toStdString();
        }
    }
    EXPECT_EQ(lookup.shop(u"1"_s).record.name, u"本店"_s);
}

TEST_F(MasterLookupTest, DropDownListsInCodeOrder) {
    // Sorted as text, 10 would come right after 1 and ahead of 2, so finding it last proves the
    // numeric order.
    store.insert(u"Shiire"_s, {{u"仕入先コード"_s, 10}, {u"仕入先名１"_s, u"十番商会"_s}});
    const QList<MasterEntry> suppliers = lookup.suppliers();
    ASSERT_EQ(suppliers.size(), 4);
    EXPECT_EQ(suppliers.first(), (MasterEntry{u"1"_s, u"東京商事"_s}));
    EXPECT_EQ(suppliers.last(), (MasterEntry{u"10"_s, u"十番商会"_s})); // numeric order, not text order
    // Shop entries keep their leading zeros, while supplier and staff entries show the plain
    // integer.
    EXPECT_EQ(lookup.shops(), (QList<MasterEntry>{{u"0001"_s, u"本店"_s}, {u"0002"_s, u"駅前店"_s}}));
    EXPECT_EQ(lookup.staffList(), (QList<MasterEntry>{{u"1"_s, u"山田太郎"_s}, {u"2"_s, u"佐藤花子"_s}}));
}
