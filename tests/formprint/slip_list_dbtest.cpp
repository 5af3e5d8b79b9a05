/*
 * Checks which slips SlipList offers for a day and a slip kind, on rows added to the Hattyu table
 * of a fixture store. Thirteen-digit slip numbers carry the meaning: eight digits of date, one
 * digit of kind and four more digits, so a search amounts to a range of numbers. Results come in
 * ascending order, with repeated lines of a slip merged.
 */
#include "SlipRows.h"

#include <formprint/SlipList.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace formprint;
using formprinttest::SlipRows;

namespace {

class SlipListTest : public ::testing::Test {
protected:
    // rows and list are both built from fx, so fx has to be declared before them: members are
    // initialised in the order of declaration.
    storetest::StoreFixture fx;
    SlipRows rows{fx};
    SlipList list{fx.db()};
};

} // namespace

// The ninth digit separates the kinds, so order slips of this day run from 2008050100000 to
// 2008050109999, both ends included. The rows are added out of order to show that the list is
// sorted.
TEST_F(SlipListTest, OrderFormsListTheDaysOrderSlipsOnly) {
    rows.add({.slip = u"2008050100002"_s, .supplierName = u"大阪物産"_s});
    rows.add({.slip = u"2008050100001"_s});
    rows.add({.slip = u"2008050100001"_s}); // a second line: listed once
    rows.add({.slip = u"2008050109999"_s});
    rows.add({.slip = u"2008050100000"_s}); // the range's first end
    rows.add({.slip = u"2008050110001"_s}); // cancelled order row
    rows.add({.slip = u"2008050120001"_s}); // purchase
    rows.add({.slip = u"2008050130001"_s}); // return
    rows.add({.slip = u"2008043000001"_s}); // the day before
    rows.add({.slip = u"2008050200001"_s}); // the day after

    EXPECT_EQ(list.search(QDate(2008, 5, 1), core::SlipKind::Order, false),
              (QList<SlipListRow>{
                  {u"2008050100000"_s, u"東京商事"_s, {}},
                  {u"2008050100001"_s, u"東京商事"_s, {}},
                  {u"2008050100002"_s, u"大阪物産"_s, {}},
                  {u"2008050109999"_s, u"東京商事"_s, {}},
              }));
}

// Kind digit 3 marks returns. The neighbours 0, 1 and 2 of the same day must stay out, and
// 2008050139999 tests the upper end of the range.
TEST_F(SlipListTest, ReturnSlipsListKindThreeOnly) {
    rows.add({.slip = u"2008050100001"_s});
    rows.add({.slip = u"2008050110001"_s});
    rows.add({.slip = u"2008050120001"_s});
    rows.add({.slip = u"2008050130003"_s});
    rows.add({.slip = u"2008050139999"_s});
    EXPECT_EQ(list.search(QDate(2008, 5, 1), core::SlipKind::Return, false),
              (QList<SlipListRow>{{u"2008050130003"_s, u"東京商事"_s, {}},
                                  {u"2008050139999"_s, u"東京商事"_s, {}}}));
    EXPECT_TRUE(list.search(QDate(2008, 5, 2), core::SlipKind::Return, false).isEmpty());
    EXPECT_EQ(SlipList::notFoundMessage(core::SlipKind::Return),
              u"指定された日の「仕入返品伝票」はありません"_s);
    EXPECT_EQ(SlipList::notFoundMessage(core::SlipKind::Order), u"指定された日の「発注書」はありません"_s);
}

// Two rows with the same maker give one entry, and the empty and the NULL maker share one entry
// shown as a full-width space. That replacement may happen only in the result, so the counts at
// the end look for one NULL and one empty maker still in the table.
TEST_F(SlipListTest, PerMakerListsASlipOncePerMakerWithoutWritingTheTable) {
    rows.add({.slip = u"2008050100001"_s, .maker = u"テスト電機"_s});
    rows.add({.slip = u"2008050100001"_s, .maker = u"サンプル製菓"_s});
    rows.add({.slip = u"2008050100001"_s, .maker = u"テスト電機"_s});
    rows.add({.slip = u"2008050100001"_s, .maker = QString()}); // empty maker
    rows.add({.slip = u"2008050100001"_s, .makerNull = true});  // no maker at all
    rows.add({.slip = u"2008050100002"_s, .maker = u"サンプル製菓"_s});

    const QString space = u"　"_s;
    EXPECT_EQ(list.search(QDate(2008, 5, 1), core::SlipKind::Order, true),
              (QList<SlipListRow>{
                  {u"2008050100001"_s, u"東京商事"_s, space},
                  {u"2008050100001"_s, u"東京商事"_s, u"サンプル製菓"_s},
                  {u"2008050100001"_s, u"東京商事"_s, u"テスト電機"_s},
                  {u"2008050100002"_s, u"東京商事"_s, u"サンプル製菓"_s},
              }));
    // The rows keep their maker names as posted.
    EXPECT_EQ(fx.db().scalar(u"SELECT COUNT(*) FROM Hattyu WHERE メーカー名 IS NULL"_s).toLongLong(), 1);
    EXPECT_EQ(fx.db().scalar(u"SELECT COUNT(*) FROM Hattyu WHERE メーカー名 = ''"_s).toLongLong(), 1);
}
