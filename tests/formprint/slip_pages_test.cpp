/*
 * Checks how fillPages turns a SlipSource into the finished texts of a printed slip, without
 * printing anything. The settings, the slip kind, the remarks and the final flag for the tax go
 * in; a heading shared by the pages and a list of pages with lines and totals come out. The
 * smaller rules for tax, postcodes and grouped numbers are also tested directly through taxOf,
 * postcodeText and groupedNumber.
 */
#include <formprint/SlipPages.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace formprint;

namespace {

// A slip of n lines: line k has quantity k, price 100 × k, amount quantity × price, and for a
// return the same as the returned quantity and amount.
SlipSource slipOf(const QString& no, int n) {
    SlipSource s;
    s.slipNo = no;
    s.supplierName = u"東京商事"_s;
    for (int k = 1; k <= n; ++k) {
        SlipLineRow r;
        // k is padded to two digits to give a 13-digit code, 4900000000001 for k = 1. The other
        // codes have different prefixes, so a test can tell which one landed in a column.
        r.jan = u"49000000000%1"_s.arg(k, 2, 10, QLatin1Char('0'));
        r.instoreCode = u"IS%1"_s.arg(k);
        r.barcode = u"BC%1"_s.arg(k);
        r.kataban1 = u"KT%1"_s.arg(k);
        r.goodsCode = u"GC%1"_s.arg(k);
        r.name = u"商品%1"_s.arg(k);
        r.maker = u"メーカー%1"_s.arg(k);
        r.ordered = r.received = k;
        r.price = 100 * k;
        r.amount = r.receivedAmount = r.ordered * r.price;
        s.lines.append(r);
    }
    return s;
}

const QStringList remarks{u"備考："_s, {}, {}, {}, {}};

} // namespace

// A page holds twelve lines, so the last index used is 11 and the totals stand on the same page.
TEST(SlipPages, TwelveLinesFillOnePageWithTheTotals) {
    const PrintedSlip p =
        fillPages(slipOf(u"2008050100001"_s, 12), core::SlipKind::Order, {}, remarks, false);
    ASSERT_EQ(p.pages.size(), 1);
    EXPECT_EQ(p.pages[0].pageText(), u"1/1"_s);
    EXPECT_EQ(p.pages[0].lines[11].name, u"商品12"_s);
    // Numbers come padded on the left: quantities to 7 characters, prices and amounts to 15, the
    // comma included.
    EXPECT_EQ(p.pages[0].lines[11].quantity, u"     12"_s);
    EXPECT_EQ(p.pages[0].lines[11].price, u"          1,200"_s);
    EXPECT_EQ(p.pages[0].lines[11].amount, u"         14,400"_s);
    EXPECT_EQ(p.pages[0].totalQuantity.trimmed(), u"78"_s);
    EXPECT_EQ(p.pages[0].totalAmount.trimmed(), u"65,000"_s); // 100 × (1² + … + 12²)
    EXPECT_TRUE(p.pages[0].tax.isEmpty());
}

// The thirteenth line opens a second page. Only the last page has totals, and they count the
// entire slip: 65,000 + 13 × 1,300 = 81,900.
TEST(SlipPages, ThirteenLinesGiveTwoPagesWithTheTotalsOnTheLast) {
    const PrintedSlip p =
        fillPages(slipOf(u"2008050100001"_s, 13), core::SlipKind::Order, {}, remarks, false);
    ASSERT_EQ(p.pages.size(), 2);
    EXPECT_EQ(p.pages[0].pageText(), u"1/2"_s);
    EXPECT_EQ(p.pages[1].pageText(), u"2/2"_s);
    EXPECT_TRUE(p.pages[0].totalQuantity.isEmpty());
    EXPECT_TRUE(p.pages[0].totalAmount.isEmpty());
    EXPECT_EQ(p.pages[1].lines[0].name, u"商品13"_s);
    // Unused rows equal a default PageLine, so they do not even carry the slash between the codes.
    EXPECT_EQ(p.pages[1].lines[1], PageLine{});
    EXPECT_EQ(p.pages[1].totalQuantity.trimmed(), u"91"_s);
    EXPECT_EQ(p.pages[1].totalAmount.trimmed(), u"81,900"_s);
}

// On the order form the hidden amounts also drop out of the total, which prints as 0 and makes the
// tax 0. The return slip ignores the setting: 100 + 400 = 500, and 5 percent of that is 25.
TEST(SlipPages, NoPriceDspHidesPricesOnOrderFormsOnly) {
    FormprintSettings s;
    s.noPriceDsp = true;
    s.taxRate = 5;
    const PrintedSlip order =
        fillPages(slipOf(u"2008050100001"_s, 2), core::SlipKind::Order, s, remarks, true);
    EXPECT_TRUE(order.pages[0].lines[0].price.isEmpty());
    EXPECT_TRUE(order.pages[0].lines[0].amount.isEmpty());
    EXPECT_EQ(order.pages[0].lines[0].quantity.trimmed(), u"1"_s);
    EXPECT_EQ(order.pages[0].totalQuantity.trimmed(), u"3"_s);
    EXPECT_EQ(order.pages[0].totalAmount.trimmed(), u"0"_s);
    EXPECT_EQ(order.pages[0].tax, u"消費税    0"_s);

    const PrintedSlip ret =
        fillPages(slipOf(u"2008050130001"_s, 2), core::SlipKind::Return, s, remarks, true);
    EXPECT_EQ(ret.pages[0].lines[1].price.trimmed(), u"200"_s);
    EXPECT_EQ(ret.pages[0].lines[1].amount.trimmed(), u"400"_s);
    EXPECT_EQ(ret.pages[0].totalAmount.trimmed(), u"500"_s);
    EXPECT_EQ(ret.pages[0].tax, u"消費税   25"_s);
}

// Return slips read received and receivedAmount; ordered and amount are set to 0 so that a mix-up
// would show. The 360 differs from 4 × 100 = 400, which proves that the stored amount is printed
// and not a product worked out again.
TEST(SlipPages, ReturnSlipsPrintTheReturnedQuantitiesAndAmounts) {
    SlipSource src = slipOf(u"2008050130001"_s, 1);
    src.lines[0].ordered = 0;
    src.lines[0].amount = 0;
    src.lines[0].received = 4;
    src.lines[0].receivedAmount = 360;
    const PrintedSlip p = fillPages(src, core::SlipKind::Return, {}, remarks, false);
    EXPECT_EQ(p.pages[0].lines[0].quantity.trimmed(), u"4"_s);
    EXPECT_EQ(p.pages[0].lines[0].amount.trimmed(), u"360"_s);
    EXPECT_EQ(p.heading.title, u"仕入返品伝票"_s);
    EXPECT_EQ(p.heading.dateCaption, u"返品日："_s);
    EXPECT_EQ(p.heading.numberCaption, u"伝票№："_s);
    EXPECT_EQ(p.heading.message, u"下記の通り、御返品申し上げます。"_s);
    EXPECT_FALSE(p.heading.deliveryDateShown);
    EXPECT_FALSE(p.heading.deliveryPlaceShown);
}

// 12345 × 8 / 100 = 987.6 gives 987, so nothing is rounded up. The negative case tells cutting
// from rounding down: −617.25 becomes −617, not −618.
TEST(SlipPages, TaxIsTheRateOfTheTotalCutTowardsZero) {
    EXPECT_EQ(taxOf(12345, 5), 617);
    EXPECT_EQ(taxOf(12345, 8), 987);
    EXPECT_EQ(taxOf(19, 5), 0);
    EXPECT_EQ(taxOf(-12345, 5), -617);
    EXPECT_EQ(taxOf(12345, 0), 0);

    SlipSource src = slipOf(u"2008050100001"_s, 1);
    // Only the amount is changed while the price stays 100, so the tax must come from the summed
    // amounts. In the printed text the figure is padded to five characters.
    src.lines[0].amount = 12345;
    FormprintSettings s;
    s.taxRate = 5;
    EXPECT_EQ(fillPages(src, core::SlipKind::Order, s, remarks, true).pages[0].tax, u"消費税  617"_s);
    // A rate alone is not enough: with the last argument false the tax text stays empty.
    EXPECT_TRUE(fillPages(src, core::SlipKind::Order, s, remarks, false).pages[0].tax.isEmpty());
}

// Codes 0 to 4 select JAN, in-store code, barcode, 型番 and goods code, the same for both columns.
// With other numbers the first column falls back to the heading ｲﾝｽﾄｱｺｰﾄﾞ and the second to 型番１,
// and their codes stay empty. The slash is printed in both situations.
TEST(SlipPages, CodeColumnsFollowTheirSettings) {
    const SlipSource src = slipOf(u"2008050100001"_s, 1);
    struct Case {
        int first, second;
        QString firstHeading, firstCode, secondHeading, secondCode;
    } cases[] = {
        {0, 1, u"ＪＡＮ"_s, u"4900000000001"_s, u"ｲﾝｽﾄｱｺｰﾄﾞ"_s, u"IS1"_s},
        {2, 3, u"バーコード"_s, u"BC1"_s, u"型番"_s, u"KT1"_s},
        {4, 0, u"商品コード"_s, u"GC1"_s, u"ＪＡＮ"_s, u"4900000000001"_s},
        {9, 7, u"ｲﾝｽﾄｱｺｰﾄﾞ"_s, {}, u"型番１"_s, {}},
        {-1, 5, u"ｲﾝｽﾄｱｺｰﾄﾞ"_s, {}, u"型番１"_s, {}},
    };
    for (const Case& c : cases) {
        FormprintSettings s;
        s.slip1stCode = c.first;
        s.order2ndCode = c.second;
        const PrintedSlip p = fillPages(src, core::SlipKind::Order, s, remarks, false);
        EXPECT_EQ(p.heading.firstCodeHeading, c.firstHeading) << c.first;
        EXPECT_EQ(p.pages[0].lines[0].firstCode, c.firstCode) << c.first;
        EXPECT_EQ(p.heading.secondCodeHeading, c.secondHeading) << c.second;
        EXPECT_EQ(p.pages[0].lines[0].secondCode, c.secondCode) << c.second;
        EXPECT_EQ(p.pages[0].lines[0].slash, u"／"_s);
    }
}

// The maker name is in the source both times; makerDsp alone decides whether it reaches the line.
// The column's heading is held in priceHeading.
TEST(SlipPages, MakerColumnOnlyPerMaker) {
    FormprintSettings s;
    const SlipSource src = slipOf(u"2008050100001"_s, 1);
    EXPECT_TRUE(fillPages(src, core::SlipKind::Order, s, remarks, false).heading.priceHeading.isEmpty());
    EXPECT_TRUE(fillPages(src, core::SlipKind::Order, s, remarks, false).pages[0].lines[0].maker.isEmpty());
    s.makerDsp = true;
    const PrintedSlip p = fillPages(src, core::SlipKind::Order, s, remarks, false);
    EXPECT_EQ(p.heading.priceHeading, u"メーカー名"_s);
    EXPECT_EQ(p.pages[0].lines[0].maker, u"メーカー1"_s);
}

// The source has no field set for the order date: 2008年05月01日 comes from the first eight digits of
// the slip number. The supplier's postcode is stored with a hyphen and the shop's without, and
// both print in the same form.
TEST(SlipPages, HeadingFromTheSlipAndItsRecords) {
    SlipSource src = slipOf(u"2008050100007"_s, 1);
    src.deliveryDate = QDate(2008, 5, 9);
    src.supplier =
        SupplierBlock{u"100-0001"_s, u"東京都千代田区"_s, u"１－１"_s, u"鈴木"_s, u"03-1"_s, u"03-2"_s};
    src.ownShop = ShopBlock{u"0001"_s, u"本店"_s, u"1050001"_s, u"東京都港区"_s, u"03-3"_s, u"03-4"_s};
    src.deliveryShop = ShopBlock{u"0002"_s, u"駅前店"_s, {}, {}, {}, {}};
    src.staffName = u"山田太郎"_s;
    const PrintedSlip p = fillPages(src, core::SlipKind::Order, {}, remarks, false);
    const SlipHeading& h = p.heading;
    EXPECT_EQ(h.title, u"発注書"_s);
    EXPECT_EQ(h.supplierName, u"東京商事　　御中"_s);
    EXPECT_EQ(h.supplierPostcode, u"〒100-0001"_s);
    EXPECT_EQ(h.supplierContact, u"鈴木　様"_s);
    EXPECT_EQ(h.supplierTel, u"TEL:03-1"_s);
    EXPECT_EQ(h.supplierFax, u"FAX:03-2"_s);
    EXPECT_EQ(h.dateCaption, u"発注日："_s);
    EXPECT_EQ(h.dateText, u"2008年05月01日"_s);
    EXPECT_EQ(h.numberCaption, u"発注№："_s);
    EXPECT_EQ(h.slipNo, u"2008050100007"_s);
    EXPECT_EQ(h.shopName, u"本店"_s);
    EXPECT_EQ(h.shopPostcode, u"〒105-0001"_s);
    EXPECT_EQ(h.shopTel, u"TEL:03-3"_s);
    EXPECT_EQ(h.shopFax, u"FAX:03-4"_s);
    EXPECT_EQ(h.staff, u"担当：山田太郎"_s);
    EXPECT_EQ(h.message, u"下記の通り、御注文申し上げます。"_s);
    EXPECT_EQ(h.deliveryDate, u"納期：2008年05月09日"_s);
    EXPECT_EQ(h.deliveryPlace, u"納入場所　　0002  駅前店"_s);
    EXPECT_EQ(h.remarks, remarks);
}

// Prefixes and suffixes such as TEL: or 様 belong to a value and vanish with it. The delivery date
// differs: its caption 納期： stays on the form even when no date is known.
TEST(SlipPages, MissingRecordsLeaveTheirFieldsAndPrefixesEmpty) {
    SlipSource src = slipOf(u"2008050100007"_s, 1);
    const PrintedSlip p = fillPages(src, core::SlipKind::Order, {}, remarks, false);
    const SlipHeading& h = p.heading;
    for (const QString& f :
         {h.supplierPostcode, h.supplierAddress1, h.supplierContact, h.supplierTel, h.supplierFax, h.shopName,
          h.shopPostcode, h.shopTel, h.shopFax, h.staff, h.deliveryPlace})
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    EXPECT_EQ(h.deliveryDate, u"納期："_s);
}

// Both lines are shown on order forms unless switched off, and each has a setting of its own.
TEST(SlipPages, DeliverySettingsHideTheirLines) {
    FormprintSettings s;
    s.deliveryDayOff = true;
    s.deliveredPlaceOff = true;
    const PrintedSlip p = fillPages(slipOf(u"2008050100007"_s, 1), core::SlipKind::Order, s, remarks, false);
    EXPECT_FALSE(p.heading.deliveryDateShown);
    EXPECT_FALSE(p.heading.deliveryPlaceShown);
}

// Spaces and the hyphen are ignored when seven ASCII digits remain, and the hyphen is put after
// the third. Other input, such as 123-45, eight digits or full-width digits, keeps its text and
// only gets the mark in front. A mark already there is not doubled, and blank input gives an empty
// string without a mark.
TEST(SlipPages, PostcodeRule) {
    struct Case {
        QString stored, printed;
    } cases[] = {
        {u"1234567"_s, u"〒123-4567"_s},
        {u"123-4567"_s, u"〒123-4567"_s},
        {u" 123 - 4567 "_s, u"〒123-4567"_s},
        {u"123-45"_s, u"〒123-45"_s},
        {u"12345678"_s, u"〒12345678"_s},
        {u"〒100-0001"_s, u"〒100-0001"_s},
        {u"１２３４５６７"_s, u"〒１２３４５６７"_s},
        {QString(), QString()},
        {u"  "_s, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(postcodeText(c.stored), c.printed) << c.stored.toStdString();
}

// The second argument is a minimum width, filled with spaces on the left. Longer numbers are not
// cut: 1,234,567 takes nine characters although the width is 7. The minus sign counts towards the
// width, as in " -1,234".
TEST(SlipPages, GroupedNumbers) {
    EXPECT_EQ(groupedNumber(0, 7), u"      0"_s);
    EXPECT_EQ(groupedNumber(999, 1), u"999"_s);
    EXPECT_EQ(groupedNumber(1000, 1), u"1,000"_s);
    EXPECT_EQ(groupedNumber(1234567, 7), u"1,234,567"_s);
    EXPECT_EQ(groupedNumber(-1234, 7), u" -1,234"_s);
}

// An empty slip gives no page at all, not one blank page with zero totals, even when the tax is
// asked for.
TEST(SlipPages, NoLinesNoPages) {
    EXPECT_TRUE(fillPages(SlipSource{}, core::SlipKind::Order, {}, remarks, true).pages.isEmpty());
}
