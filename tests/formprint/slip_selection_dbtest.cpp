/*
 * Tests the slip printing screen without a window, together with its settings and the logo loader.
 * A test adds rows, builds the screen on the store, searches a date, selects a row where there are
 * several, and has prepare lay out the pages. The search must come before prepare, and again after
 * a change of kind, since the list it fills is what prepare works from. The settings are put in
 * place before the screen that uses them is built.
 */
#include "SlipRows.h"

#include <formprint/SlipPrintScreen.h>

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace formprint;
using formprinttest::SlipRows;

namespace {

class SlipSelectionTest : public ::testing::Test {
protected:
    storetest::StoreFixture fx;
    SlipRows rows{fx};
    // Starts with the defaults of the struct, nothing read from the store; a test that needs
    // another value sets it before it builds its screen.
    FormprintSettings settings;
    QStringList remarks{u"備考："_s, {}, {}, {}, {}};
};

} // namespace

TEST_F(SlipSelectionTest, AFailedSearchEmptiesTheList) {
    rows.add({.slip = u"2008050100001"_s});
    SlipPrintScreen sel(fx.db(), settings, remarks);
    EXPECT_TRUE(sel.search(u"2008/05/01"_s).found);
    ASSERT_EQ(sel.rows().size(), 1);
    EXPECT_EQ(sel.selected(), 0);

    // The only slip is of 1 May, so this valid date finds nothing, and the result of the first
    // search must not stay behind.
    const auto none = sel.search(u"2008/05/02"_s);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.message, u"指定された日の「発注書」はありません"_s);
    EXPECT_TRUE(sel.rows().isEmpty());
    EXPECT_EQ(sel.selected(), -1);
    // With no row selected there is nothing to prepare and nothing to report: not ready, and no
    // message either.
    const auto job = sel.prepare(false);
    EXPECT_FALSE(job.ready);
    EXPECT_TRUE(job.message.isEmpty());
}

TEST_F(SlipSelectionTest, AChangeOfKindEmptiesTheList) {
    rows.add({.slip = u"2008050100001"_s});
    // The digit after the date tells the kinds apart: 0 in the slip above, 3 in this return. Both
    // are of the same day, so only the kind decides which one a search lists.
    rows.add({.slip = u"2008050130001"_s});
    SlipPrintScreen sel(fx.db(), settings, remarks);
    ASSERT_TRUE(sel.search(u"2008/05/01"_s).found);
    sel.setKind(core::SlipKind::Return);
    EXPECT_TRUE(sel.rows().isEmpty());
    // The same date has to be searched again, as setKind empties the list and does not refill it.
    ASSERT_TRUE(sel.search(u"2008/05/01"_s).found);
    EXPECT_EQ(sel.rows().value(0).slipNo, u"2008050130001"_s);
}

TEST_F(SlipSelectionTest, ADateThatIsNotADateSaysSo) {
    rows.add({.slip = u"2008050100001"_s});
    SlipPrintScreen sel(fx.db(), settings, remarks);
    // Fills the list first, so that the first bad date below has something to empty.
    ASSERT_TRUE(sel.search(u"2008/05/01"_s).found);
    // Two dates that do not exist, an empty input mask, a month and day without leading zeros, and
    // a date without slashes. The last two show that the text must have the exact form yyyy/MM/dd.
    for (const QString& t :
         {u"2008/02/30"_s, u"2008/13/01"_s, u"    /  /  "_s, u"2008/5/1"_s, u"20080501"_s}) {
        const auto r = sel.search(t);
        EXPECT_FALSE(r.found) << t.toStdString();
        EXPECT_EQ(r.message, u"日付が正しくありません："_s + t);
        EXPECT_TRUE(sel.rows().isEmpty());
    }
    // 2008 is a leap year, so 29 February passes where the 30th above does not.
    EXPECT_EQ(SlipPrintScreen::parseDate(u"2008/02/29"_s), QDate(2008, 2, 29));
}

TEST_F(SlipSelectionTest, TheLayoutFollowsTheSlipNumber) {
    rows.add({.slip = u"2008050130001"_s, .quantity = 2, .price = 50});
    SlipPrintScreen sel(fx.db(), settings, remarks);
    sel.setKind(core::SlipKind::Return);
    ASSERT_TRUE(sel.search(u"2008/05/01"_s).found);
    const auto job = sel.prepare(false);
    ASSERT_TRUE(job.ready);
    EXPECT_EQ(job.slip.heading.kind, core::SlipKind::Return);
    EXPECT_EQ(job.slip.heading.title, u"仕入返品伝票"_s);
    // 2 x 50. The total is trimmed before comparing, so the test does not depend on any padding
    // around the number.
    EXPECT_EQ(job.slip.pages.value(0).totalAmount.trimmed(), u"100"_s);
}

TEST_F(SlipSelectionTest, ASlipWhoseRowsAreGoneSaysSo) {
    rows.add({.slip = u"2008050100001"_s});
    SlipPrintScreen sel(fx.db(), settings, remarks);
    ASSERT_TRUE(sel.search(u"2008/05/01"_s).found);
    // The list still holds the slip while its rows are gone. prepare has to notice this by itself
    // and name the slip in its message.
    fx.db().exec(u"DELETE FROM Hattyu"_s);
    const auto job = sel.prepare(false);
    EXPECT_FALSE(job.ready);
    EXPECT_EQ(job.message, SlipPrintScreen::slipGoneMessage(u"2008050100001"_s));
    EXPECT_TRUE(job.message.contains(u"2008050100001"_s));
}

// Both makers share one slip number. With makerDsp on, the search lists the slip once for each
// maker, and prepare counts lines, pages and totals for the selected maker alone.
TEST_F(SlipSelectionTest, PerMakerEachRowPrintsItsOwnSlip) {
    settings.makerDsp = true;
    // Thirteen lines are more than one page takes, so this maker's slip runs to a second page.
    for (int k = 0; k < 13; ++k)
        rows.add({.slip = u"2008050100001"_s, .maker = u"テスト電機"_s, .quantity = 1, .price = 10});
    rows.add({.slip = u"2008050100001"_s, .maker = u"サンプル製菓"_s, .quantity = 5, .price = 100});
    SlipPrintScreen sel(fx.db(), settings, remarks);
    ASSERT_TRUE(sel.search(u"2008/05/01"_s).found);
    ASSERT_EQ(sel.rows().size(), 2);

    sel.select(0); // サンプル製菓
    auto job = sel.prepare(false);
    ASSERT_EQ(job.slip.pages.size(), 1);
    // One page of one: the thirteen lines of the other maker do not count here.
    EXPECT_EQ(job.slip.pages[0].pageText(), u"1/1"_s);
    EXPECT_EQ(job.slip.pages[0].lines[0].maker, u"サンプル製菓"_s);
    EXPECT_EQ(job.slip.pages[0].totalAmount.trimmed(), u"500"_s);

    sel.select(1); // テスト電機
    job = sel.prepare(false);
    ASSERT_EQ(job.slip.pages.size(), 2);
    EXPECT_EQ(job.slip.pages[1].pageText(), u"2/2"_s);
    // The last page carries the total of the whole slip: 13 lines of 1 piece, and below 13 x 10 =
    // 130.
    EXPECT_EQ(job.slip.pages[1].totalQuantity.trimmed(), u"13"_s);
    EXPECT_EQ(job.slip.pages[1].totalAmount.trimmed(), u"130"_s);
}

TEST_F(SlipSelectionTest, TaxOnlyWhenOfferedAndTicked) {
    fx.setVmpos(u"KIHON"_s, u"TAXRATE"_s, u"5"_s);
    rows.add({.slip = u"2008050100001"_s, .quantity = 1, .price = 12345});
    // Read after setVmpos, so that the rate of 5 is in it; the settings member of the fixture is
    // not used here.
    FormprintSettings s = FormprintSettings::read(fx.settings(core::Program::Formprint));
    EXPECT_EQ(s.taxRate, 5);
    SlipPrintScreen off(fx.db(), s, remarks);
    ASSERT_TRUE(off.search(u"2008/05/01"_s).found);
    EXPECT_TRUE(off.prepare(true).slip.pages[0].tax.isEmpty()); // TaxPrn "NO": never printed
    s.taxPrn = true;
    SlipPrintScreen on(fx.db(), s, remarks);
    ASSERT_TRUE(on.search(u"2008/05/01"_s).found);
    // 5 percent of 12345 is 617.25, printed as 617.
    EXPECT_EQ(on.prepare(true).slip.pages[0].tax, u"消費税  617"_s);
    EXPECT_TRUE(on.prepare(false).slip.pages[0].tax.isEmpty());
}

TEST_F(SlipSelectionTest, SettingsDefaultsAndValues) {
    const FormprintSettings d = FormprintSettings::read(fx.settings(core::Program::Formprint));
    EXPECT_EQ(d.taxRate, 0);
    EXPECT_EQ(d.slip1stCode, 0);
    EXPECT_EQ(d.order2ndCode, 0);
    EXPECT_TRUE(d.approvalStamp);
    EXPECT_TRUE(d.stampTitleUse);
    EXPECT_EQ(d.orderSlipTitle, u"発注書"_s);
    EXPECT_EQ(d.shiireSlipTitle, u"仕入返品伝票"_s);
    EXPECT_FALSE(d.bigLogoPrint || d.previewChk || d.taxPrn || d.makerDsp || d.noPriceDsp);
    EXPECT_FALSE(d.deliveredPlaceOff || d.deliveryDayOff);

    // Sections, keys and values are written here in mixed case, such as slip1stcode, no and yes,
    // and must be found all the same.
    fx.setProcura(u"slip"_s, u"slip1stcode"_s, u"4"_s);
    fx.setProcura(u"SLIP"_s, u"approvalStamp"_s, u"no"_s);
    fx.setProcura(u"SLIP"_s, u"approvalStampHeader2"_s, u"課長"_s);
    fx.setProcura(u"SLIP"_s, u"OrderSlipTitle"_s, u"注文書"_s);
    fx.setProcura(u"SLIP"_s, u"MakerDsp"_s, u"yes"_s);
    fx.setProcura(u"SLIP"_s, u"PreviewChk"_s, u"YES"_s);
    fx.setProcura(u"Kihon"_s, u"DeliveredPlaceOFF"_s, u"YES"_s);
    fx.setProcura(u"KIHON"_s, u"Order2ndCode"_s, u"3"_s);
    // A new read, since d above was filled before these values were stored.
    const FormprintSettings s = FormprintSettings::read(fx.settings(core::Program::Formprint));
    EXPECT_EQ(s.slip1stCode, 4);
    EXPECT_EQ(s.order2ndCode, 3);
    EXPECT_FALSE(s.approvalStamp);
    // Header2 lands at index 1 of the five; the headers not set stay empty.
    EXPECT_EQ(s.stampHeaders, (QStringList{{}, u"課長"_s, {}, {}, {}}));
    EXPECT_EQ(s.orderSlipTitle, u"注文書"_s);
    EXPECT_TRUE(s.makerDsp);
    EXPECT_TRUE(s.previewChk);
    EXPECT_TRUE(s.deliveredPlaceOff);
}

TEST(Logo, LoadsAnyPictureQtReadsAndNamesAFileItCannot) {
    QTemporaryDir dir;
    const plat::Registry registry;
    // An empty path means that no logo is wanted: no picture, but no error either.
    EXPECT_TRUE(Logo::load({}, registry).image.isNull());
    EXPECT_TRUE(Logo::load({}, registry).error.isEmpty());

    QImage img(40, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.filePath(u"Logo.PNG"_s)));
    const Logo png = Logo::load(dir.filePath(u"logo.png"_s), registry); // found without regard to case
    EXPECT_TRUE(png.error.isEmpty()) << png.error.toStdString();
    EXPECT_EQ(png.image.size(), QSize(40, 10));

    const Logo missing = Logo::load(dir.filePath(u"none.bmp"_s), registry);
    EXPECT_TRUE(missing.image.isNull());
    EXPECT_TRUE(missing.error.contains(u"none.bmp"_s)) << missing.error.toStdString();

    // The error must show the path as it was set, with its drive letter, so that the user can
    // recognise the setting.
    const Logo drive = Logo::load(u"Q:\\LOGO.BMP"_s, registry);
    EXPECT_TRUE(drive.error.contains(u"Q:\\LOGO.BMP"_s)) << drive.error.toStdString();
}
