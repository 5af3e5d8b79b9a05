/*
 * Checks how list rows become the cell texts of the supplier, slip and goods views, with no
 * database behind them. Each test builds ListRow values by hand, passes them with a list kind and
 * settings to one of the fill functions, and compares the returned ListGrid. In the views with
 * headings and totals the rows are handed over already ordered by supplier and slip, and the tests
 * follow how a change of supplier, slip or supplier slip number closes one block and opens the
 * next. body() and kinds() cut off the fixed heading rows, so a whole view can be compared in one
 * expectation.
 */
#include <ledgerlist/ListFill.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <ostream>

// Googletest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace beside QString. Moved into the anonymous namespace below, it would no longer be picked
// up and failed comparisons would stop showing readable text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using namespace ledgerlist;

namespace {

// The texts are derived from the end of the goods code, so expected cells can be read off it:
// 100000000001 gives 品1, J001, I001 and K001. Ordered and received figures are set equal; a test
// that must tell these columns apart overwrites one side.
ListRow row(const QString& slip, const QString& goods, qint64 qty, qint64 price, qint64 supplier = 1,
            const QString& barcode = {}) {
    ListRow r;
    r.slipNumber = slip;
    r.goodsCode = goods;
    r.name = u"品"_s + goods.right(1);
    r.jan = u"J"_s + goods.right(3);
    r.instore = u"I"_s + goods.right(3);
    r.model1 = u"K"_s + goods.right(3);
    r.barcode = barcode;
    // True even when the barcode is empty, as for a row whose statement has the barcode column but
    // found nothing in it.
    r.hasBarcode = true;
    r.ordered = qty;
    r.unitPrice = price;
    r.orderAmount = qty * price;
    r.received = qty;
    r.receivedAmount = qty * price;
    r.supplierCode = supplier;
    r.supplierName = supplier == 1 ? u"東京商事"_s : u"大阪物産"_s;
    return r;
}

// The body of a grid as "c0|c1|c2|c3|c5" with the numbers trimmed, one text per row.
std::vector<QString> body(const ListGrid& g) {
    std::vector<QString> out;
    // Element 0 here is the first row after the fixed headings. The supplier view has two of
    // those, so body(g)[2] and g.rows[4] are the same row.
    for (size_t i = size_t(g.fixedRows); i < g.rows.size(); ++i) {
        const auto& c = g.rows[i].cells;
        // Column 4 is left out and checked separately where it matters. Columns 3 and 5 are padded
        // on the left for alignment, hence the trimming.
        out.push_back(c[0] + u'|' + c[1] + u'|' + c[2] + u'|' + c[3].trimmed() + u'|' + c[5].trimmed());
    }
    return out;
}

// Skips the same heading rows as body(), so equal positions in both results mean the same grid
// row.
std::vector<RowKind> kinds(const ListGrid& g) {
    std::vector<RowKind> out;
    for (size_t i = size_t(g.fixedRows); i < g.rows.size(); ++i)
        out.push_back(g.rows[i].kind);
    return out;
}

} // namespace

TEST(ListFormats, NumbersGroupedAndRightAligned) {
    // The width is a minimum, not a limit: 1,234 gets two blanks to fill 7 places, while
    // 123,456,789 needs 11 and comes back whole. The smallest qint64 is among the cases because it
    // has no positive counterpart, so formatting by negating first would overflow.
    const struct {
        qint64 v;
        int width;
        const char* text;
    } cases[] = {
        {0, 7, "      0"},
        {5, 7, "      5"},
        {1234, 7, "  1,234"},
        {-1234, 7, " -1,234"},
        {123456789, 7, "123,456,789"},
        {1000000, 15, "      1,000,000"},
        {999, 15, "            999"},
        {std::numeric_limits<qint64>::min(), 7, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grouped(c.v, c.width), QString::fromLatin1(c.text)) << c.v;
    // Supplier codes are filled with zeros to four digits.
    EXPECT_EQ(supplierCodeText(7), u"0007"_s);
}

TEST(SupplierView, OneSupplierOneSlipOneLine) {
    const ListGrid g =
        fillSupplierView({row(u"2008050100001"_s, u"100000000001"_s, 3, 120)}, ListKind::Order, {});
    // Two heading rows and six body rows: supplier heading, slip heading, the line, and the slip,
    // supplier and grand totals.
    ASSERT_EQ(g.rows.size(), 8u);
    EXPECT_EQ(g.rows[0].cells[0], u"仕入先コード"_s);
    EXPECT_EQ(g.rows[1].cells[3], u"数量"_s);
    // The grand total stands one column further right than the other totals, with column 0 empty.
    // Other code can rely on that, as the colour of a total row is tested by its column 0
    // elsewhere.
    EXPECT_EQ(body(g), (std::vector<QString>{
                           u"0001|東京商事|||"_s,
                           u"伝票番号|2008050100001|||"_s,
                           u"100000000001|品1|J001|3|360"_s,
                           u"合計|（伝票）||3|360"_s,
                           u"合計|（仕入先）||3|360"_s,
                           u"|合計|（総合）|3|360"_s,
                       }));
    // Prices are padded to 15 places and quantities to 7, so both exact texts are compared here
    // instead of the trimmed ones.
    EXPECT_EQ(g.rows[4].cells[4], u"            120"_s);
    EXPECT_EQ(g.rows[4].cells[3], u"      3"_s);
    EXPECT_TRUE(g.rows[5].cells[4].isEmpty()) << "no price in a total row";
    EXPECT_EQ(kinds(g),
              (std::vector<RowKind>{RowKind::SupplierHeading, RowKind::SlipHeading, RowKind::Line,
                                    RowKind::SlipTotal, RowKind::SupplierTotal, RowKind::GrandTotal}));
}

TEST(SupplierView, TwoSuppliersCloseTheFirstBeforeTheSecondHeading) {
    // The change from supplier 1 to 2 must write the slip total and then the supplier total before
    // the new heading, and both sums start again from zero. Supplier 1 ends with 3 pieces and 250,
    // supplier 2 with 4 and 40, and only the grand total carries on to 7 and 290.
    const ListGrid g = fillSupplierView({row(u"2008050100001"_s, u"100000000001"_s, 2, 100, 1),
                                         row(u"2008050100001"_s, u"100000000002"_s, 1, 50, 1),
                                         row(u"2008050100002"_s, u"100000000003"_s, 4, 10, 2)},
                                        ListKind::Order, {});
    EXPECT_EQ(body(g), (std::vector<QString>{
                           u"0001|東京商事|||"_s,
                           u"伝票番号|2008050100001|||"_s,
                           u"100000000001|品1|J001|2|200"_s,
                           u"100000000002|品2|J002|1|50"_s,
                           u"合計|（伝票）||3|250"_s,
                           u"合計|（仕入先）||3|250"_s,
                           u"0002|大阪物産|||"_s,
                           u"伝票番号|2008050100002|||"_s,
                           u"100000000003|品3|J003|4|40"_s,
                           u"合計|（伝票）||4|40"_s,
                           u"合計|（仕入先）||4|40"_s,
                           u"|合計|（総合）|7|290"_s,
                       }));
}

// Order lines carry the goods' own barcode: one order slip stays one block in both views.
TEST(SupplierView, OrderSlipWithTwoBarcodesIsOneBlock) {
    const std::vector<ListRow> rows = {row(u"2008050100001"_s, u"100000000001"_s, 1, 100, 1, u"B1"_s),
                                       row(u"2008050100001"_s, u"100000000002"_s, 2, 100, 1, u"B2"_s)};
    const ListGrid sup = fillSupplierView(rows, ListKind::Order, {});
    EXPECT_EQ(kinds(sup), (std::vector<RowKind>{RowKind::SupplierHeading, RowKind::SlipHeading, RowKind::Line,
                                                RowKind::Line, RowKind::SlipTotal, RowKind::SupplierTotal,
                                                RowKind::GrandTotal}));
    // The slip view closes a slip with two totals. For an order they agree, here 3 and 300,
    // because differing barcodes do not split the slip into several blocks.
    const ListGrid slip = fillSlipView(rows, ListKind::Order, {});
    EXPECT_EQ(body(slip), (std::vector<QString>{
                              u"2008050100001|東京商事|||"_s,
                              u"100000000001|品1|J001|1|100"_s,
                              u"100000000002|品2|J002|2|200"_s,
                              u"合計|（伝票）||3|300"_s,
                              u"合計|（発注伝票）||3|300"_s,
                              u"総合計|||3|300"_s,
                          }));
}

// A purchase slip number with two supplier slip numbers: one block in the supplier view, two in
// the slip view, closed by one order-slip total.
TEST(SlipView, PurchaseWithTwoSupplierSlipNumbers) {
    ListSettings s;
    // With this setting the barcode of a purchase line is treated as the supplier's slip number
    // and shown in brackets.
    s.secondSlipNo = true;
    const std::vector<ListRow> rows = {row(u"2008050120001"_s, u"100000000001"_s, 1, 100, 1, u"A-11"_s),
                                       row(u"2008050120001"_s, u"100000000002"_s, 2, 100, 1, u"A-12"_s),
                                       row(u"2008050120002"_s, u"100000000003"_s, 5, 10, 1, u"A-13"_s)};
    // The supplier view breaks on the purchase slip number alone. Its heading shows the number of
    // the first line, A-11, although the A-12 line follows in the same block.
    const ListGrid sup = fillSupplierView(rows, ListKind::Purchase, s);
    EXPECT_EQ(body(sup), (std::vector<QString>{
                             u"0001|東京商事|||"_s,
                             u"伝票番号|2008050120001       (A-11)|||"_s,
                             u"100000000001|品1|J001|1|100"_s,
                             u"100000000002|品2|J002|2|200"_s,
                             u"合計|（伝票）||3|300"_s,
                             u"伝票番号|2008050120002       (A-13)|||"_s,
                             u"100000000003|品3|J003|5|50"_s,
                             u"合計|（伝票）||5|50"_s,
                             u"合計|（仕入先）||8|350"_s,
                             u"|合計|（総合）|8|350"_s,
                         }));
    // Here a change of barcode also closes a block: A-11 ends with 1 and 100, A-12 with 2 and 200.
    // The order-slip total of 3 and 300 waits until the purchase slip number itself changes.
    const ListGrid slip = fillSlipView(rows, ListKind::Purchase, s);
    EXPECT_EQ(body(slip), (std::vector<QString>{
                              u"2008050120001|東京商事|(A-11)||"_s,
                              u"100000000001|品1|J001|1|100"_s,
                              u"合計|（伝票）||1|100"_s,
                              u"2008050120001|東京商事|(A-12)||"_s,
                              u"100000000002|品2|J002|2|200"_s,
                              u"合計|（伝票）||2|200"_s,
                              u"合計|（発注伝票）||3|300"_s,
                              u"2008050120002|東京商事|(A-13)||"_s,
                              u"100000000003|品3|J003|5|50"_s,
                              u"合計|（伝票）||5|50"_s,
                              u"合計|（発注伝票）||5|50"_s,
                              u"総合計|||8|350"_s,
                          }));
    // Without supplier slip numbers the barcode neither breaks nor shows.
    const ListGrid plain = fillSlipView(rows, ListKind::Purchase, {});
    EXPECT_EQ(plain.rows[2].cells[2], QString());
    const std::vector<RowKind> plainKinds = kinds(plain);
    // One slip total for each of the two purchase slips, against three when the supplier slip
    // numbers split the first one.
    EXPECT_EQ(std::count(plainKinds.begin(), plainKinds.end(), RowKind::SlipTotal), 2);
}

TEST(SupplierView, PurchasesShowTheReceivedColumns) {
    ListRow r = row(u"2008050120001"_s, u"100000000001"_s, 9, 100);
    // Ordered stays 9 with an amount of 900, so a view that read the order columns for this kind
    // would show 9 and 900 instead of 4 and 400.
    r.received = 4;
    r.receivedAmount = 400;
    const ListGrid g = fillSupplierView({r}, ListKind::PurchaseReturn, {});
    EXPECT_EQ(body(g)[2], u"100000000001|品1|J001|4|400"_s);
}

TEST(SupplierView, OutstandingShowsOrderedReceivedAndOpen) {
    ListRow a = row(u"2008050100001"_s, u"100000000001"_s, 10, 100);
    a.totalReceived = 4;
    ListRow b = row(u"2008050100001"_s, u"100000000002"_s, 3, 100);
    // For this kind column 4 holds the quantity received so far instead of a price, and column 5
    // holds ordered minus received: 10 - 4 = 6 and 3 - 0 = 3. The totals add the ordered and open
    // quantities to 13 and 9.
    const ListGrid g = fillSupplierView({a, b}, ListKind::Outstanding, {});
    EXPECT_EQ(g.rows[1].cells[3], u"発注数"_s);
    EXPECT_EQ(g.rows[1].cells[4], u"仕入数"_s);
    EXPECT_EQ(g.rows[1].cells[5], u"発注残"_s);
    EXPECT_EQ(g.rows[4].cells[4].trimmed(), u"4"_s);
    // The received quantity takes the 15 places of the price column it replaces; the goods view
    // below uses 7 for the same figure.
    EXPECT_EQ(g.rows[4].cells[4].size(), 15);
    EXPECT_EQ(body(g), (std::vector<QString>{
                           u"0001|東京商事|||"_s,
                           u"伝票番号|2008050100001|||"_s,
                           u"100000000001|品1|J001|10|6"_s,
                           u"100000000002|品2|J002|3|3"_s,
                           u"合計|（伝票）||13|9"_s,
                           u"合計|（仕入先）||13|9"_s,
                           u"|合計|（総合）|13|9"_s,
                       }));
}

TEST(SecondCode, TheDecidingSettingPicksTheField) {
    // order2ndCode 0 to 3 pick the JAN, in-store code, barcode and model directly. With 4 or 5
    // list2ndCode decides by the same numbering, so {4, 1} gives I001. A number outside the
    // numbering leaves the cell empty: {-1, 0} shows nothing although list2ndCode 0 would name
    // J001.
    const struct {
        int order2nd, list2nd;
        const char16_t* shown;
    } cases[] = {
        {0, 7, u"J001"}, {1, 7, u"I001"}, {2, 7, u"B"}, {3, 7, u"K001"}, {5, 7, u""},
        {4, 1, u"I001"}, {5, 3, u"K001"}, {9, -1, u""}, {-1, 0, u""},
    };
    for (const auto& c : cases) {
        ListSettings s;
        s.order2ndCode = c.order2nd;
        s.list2ndCode = c.list2nd;
        const ListGrid g = fillSupplierView({row(u"2008050100001"_s, u"100000000001"_s, 1, 1, 1, u"B"_s)},
                                            ListKind::Order, s);
        EXPECT_EQ(g.rows[4].cells[2], QString::fromUtf16(c.shown)) << c.order2nd << " " << c.list2nd;
    }
}

TEST(GoodsView, MasterNamesUnitPriceAndMissingGoods) {
    // The row's own unit price is 0, so the 333 expected below can only come from dividing the
    // amount by the quantity, 1000 / 3.
    ListRow known = row({}, u"100000000001"_s, 3, 0);
    known.orderAmount = 1000; // 333.3 a piece
    known.inMaster = true;
    ListRow missing = row({}, u"999999999999"_s, 2, 50);
    // The row still carries 品9 and J999; the goods view must drop both when the goods is not in
    // the master, and keep code, quantity and amount.
    missing.inMaster = false;
    // Quantity 0 with an amount of 500: the price must not be worked out by dividing here, and the
    // cell shows 0.
    ListRow none = row({}, u"100000000002"_s, 0, 0);
    none.orderAmount = 500;
    none.inMaster = true;
    ListRow half = row({}, u"100000000003"_s, 2, 0);
    half.orderAmount = 5; // 2.5 rounds up
    half.inMaster = true;
    const ListGrid g = fillGoodsView({known, missing, none, half}, ListKind::Order, {});
    // The goods view has a single heading row and no totals, so four goods make five rows and the
    // first goods is g.rows[1].
    ASSERT_EQ(g.rows.size(), 5u);
    EXPECT_EQ(g.rows[0].cells[5], u"金額"_s);
    EXPECT_EQ(body(g), (std::vector<QString>{
                           u"100000000001|品1|J001|3|1,000"_s,
                           u"999999999999|||2|100"_s,
                           u"100000000002|品2|J002|0|500"_s,
                           u"100000000003|品3|J003|2|5"_s,
                       }));
    EXPECT_EQ(g.rows[1].cells[4].trimmed(), u"333"_s);
    EXPECT_EQ(g.rows[3].cells[4].trimmed(), u"0"_s);
    EXPECT_EQ(g.rows[4].cells[4].trimmed(), u"3"_s);
}

TEST(GoodsView, OutstandingColumns) {
    ListRow r = row({}, u"100000000001"_s, 12, 10);
    r.totalReceived = 5;
    r.inMaster = true;
    const ListGrid g = fillGoodsView({r}, ListKind::Outstanding, {});
    EXPECT_EQ(g.rows[0].cells[3], u"発注数"_s);
    EXPECT_EQ(g.rows[1].cells[3], u"     12"_s);
    // Only 7 places wide, as a quantity, unlike the 15 of the supplier view. Column 5 then holds
    // the open quantity, 12 - 5 = 7, in the amount width.
    EXPECT_EQ(g.rows[1].cells[4], u"      5"_s);
    EXPECT_EQ(g.rows[1].cells[5], amountText(7));
}
