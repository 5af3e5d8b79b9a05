/*
 * Runs the label and sales history readers against a test store and compares their results with
 * known goods. The label tests fill a slip grid by hand, pass it to slipLabels with the options,
 * and look at which rows come back and with what count. The history tests write figures into the
 * stock row of one goods and read them back for a given current week. The last test follows label
 * options from the stored settings, including a value that is rejected.
 */
#include <procura/SalesHistory.h>
#include <procura/SlipLabels.h>

#include <support/StoreFixture.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

// Goods of the fixture: 100000000001 and …002 of the printing genre "100", 200000000001 of the
// genre "200" whose Ｒ印刷 is "0".
class SlipLabelsTest : public ::testing::Test {
protected:
    storetest::StoreFixture store;
    // False selects the layout in which the Code column holds the goods code itself.
    procura::SlipGrid grid{false};

    // The row number goes into the No column as well, because reading ends at the first row that
    // has none. Rows must therefore be filled without a gap if they are to be seen.
    void line(int row, const QString& code, const QString& quantity) {
        grid.setNumber(row, procura::SlipGrid::No, row);
        grid.setCell(row, procura::SlipGrid::Code, code);
        grid.setCell(row, procura::SlipGrid::Quantity, quantity);
    }
    // Zero does more than multiply to nothing: it takes the goods out of label printing even when
    // perUnitCount is off.
    void setLabelsPerUnit(const QString& code, qint64 n) {
        store.db().exec(u"UPDATE GoodsMst SET バーコード発行数 = :N WHERE 商品コード = :C"_s,
                        {{u":N"_s, n}, {u":C"_s, code}});
    }
};

} // namespace

TEST_F(SlipLabelsTest, QuantityTimesLabelsPerUnit) {
    setLabelsPerUnit(u"100000000001"_s, 2);
    line(1, u"100000000001"_s, u"3"_s);
    LabelOptions o;
    QList<LabelLine> lines = slipLabels(store.db(), grid, o);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].row, 1);
    EXPECT_EQ(lines[0].count, 3);
    EXPECT_EQ(lines[0].label.name, u"チョコレート　ミルク"_s);
    EXPECT_EQ(lines[0].label.price, u"¥210"_s);
    // The first run ignores the 2 labels per unit and gives the plain quantity 3; with the option
    // on, the count is 3 × 2 = 6.
    o.perUnitCount = true;
    lines = slipLabels(store.db(), grid, o);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].count, 6);
}

// Rows 1 to 6 each fail for a different reason, and a skipped row must not end the reading, or row
// 7 would be lost.
TEST_F(SlipLabelsTest, LinesWithoutLabels) {
    store.insert(u"GenreMst"_s, {{u"部門コード"_s, u"300"_s}, {u"Ｒ印刷"_s, u"１"_s}}); // not "1"
    storetest::Goods g;
    g.code = u"300000000001"_s;
    g.name = u"全角の印"_s;
    store.insertGoods(g);
    g.code = u"400000000001"_s; // no genre at all
    g.name = u"部門なし"_s;
    store.insertGoods(g);
    setLabelsPerUnit(u"100000000002"_s, 0);

    line(1, u"200000000001"_s, u"2"_s); // Ｒ印刷 "0"
    line(2, u"300000000001"_s, u"2"_s); // Ｒ印刷 "１"
    line(3, u"400000000001"_s, u"2"_s); // genre missing
    line(4, u"100000000002"_s, u"2"_s); // バーコード発行数 0
    line(5, u"100000000001"_s, u"0"_s); // quantity 0
    line(6, u"999999999999"_s, u"1"_s); // not in the master
    // Same goods as row 5, so the quantity is the sole difference between a skipped line and a
    // printed one.
    line(7, u"100000000001"_s, u"4"_s); // the one label line
    line(9, u"100000000001"_s, u"4"_s); // below the first row without a number: not read
    const QList<LabelLine> lines = slipLabels(store.db(), grid, LabelOptions{});
    ASSERT_EQ(lines.size(), 1);
    // The result keeps the grid row, not its position in the list: index 0 carries row 7.
    EXPECT_EQ(lines[0].row, 7);
    EXPECT_EQ(lines[0].count, 4);
}

TEST_F(SlipLabelsTest, GoodsFieldsOfALabel) {
    const std::optional<LabelGoods> g = LabelGoodsReader(store.db()).read(u"100000000001"_s);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->jan, u"4900000000016"_s);
    EXPECT_EQ(g->nameSub, u"５０ｇ"_s);
    EXPECT_EQ(g->model, u"CH-100"_s);
    EXPECT_EQ(g->listPrice, 200);
    EXPECT_EQ(g->price, 210);
    EXPECT_EQ(g->labelsPerUnit, 1);
    EXPECT_TRUE(g->genrePrints);
    // Goods whose genre does not print are still found; the flag tells that apart from an unknown
    // code, which gives an empty optional.
    EXPECT_FALSE(LabelGoodsReader(store.db()).read(u"200000000001"_s)->genrePrints);
    EXPECT_FALSE(LabelGoodsReader(store.db()).read(u"nothing"_s));
}

// Column c shows week w − (4 − c), wrapped into 1 to 8. For week 2, column 1 gives 2 − 3 = −1,
// which wraps to 7.
TEST(HistoryWeeks, ColumnFourIsTheCurrentWeek) {
    // Row w: what columns 1..4 show when week w is the current one.
    const std::array<std::array<int, 4>, 9> expected{{
        {},
        {6, 7, 8, 1},
        {7, 8, 1, 2},
        {8, 1, 2, 3},
        {1, 2, 3, 4},
        {2, 3, 4, 5},
        {3, 4, 5, 6},
        {4, 5, 6, 7},
        {5, 6, 7, 8},
    }};
    // Starts at 1 because row 0 of the table is padding that lets the week number serve as the
    // index.
    for (int w = 1; w <= 8; ++w)
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(historyWeek(w, c), expected[size_t(w)][size_t(c - 1)])
                << "week " << w << " column " << c;
}

namespace {

class SalesHistoryTest : public ::testing::Test {
protected:
    storetest::StoreFixture store;
    const QString code = u"100000000001"_s;

    // A column name cannot be a bound parameter, so it is joined into the statement while the
    // value is bound. The goods needs its GoodsSub row, since an UPDATE without a match changes
    // nothing.
    void set(const QString& field, qint64 value) {
        store.db().exec(u"UPDATE GoodsSub SET "_s + field + u" = :V WHERE 商品コード = :C"_s,
                        {{u":V"_s, value}, {u":C"_s, code}});
    }
};

} // namespace

TEST_F(SalesHistoryTest, WeeksWalkBackThroughTheCycle) {
    // Purchases are ten times the week and sales the week itself, so a wrong week or swapped
    // columns shows in the figure.
    for (int w = 1; w <= 8; ++w) {
        set(u"仕入数%1週"_s.arg(w), 10 * w);
        set(u"販売数%1週"_s.arg(w), w);
    }
    const HistoryFigures f = SalesHistory(store.db()).read(code, 2);
    // Current week 2: columns 1..4 show weeks 7, 8, 1, 2.
    EXPECT_EQ(f.weekNumbers, (std::array<int, 4>{7, 8, 1, 2}));
    EXPECT_EQ(f.weekPurchases, (std::array<qint64, 4>{70, 80, 10, 20}));
    EXPECT_EQ(f.weekSales, (std::array<qint64, 4>{7, 8, 1, 2}));
}

TEST_F(SalesHistoryTest, MonthsAndTotals) {
    for (int m = 1; m <= 12; ++m) {
        set(u"仕入数%1月"_s.arg(m), 5);
        set(u"販売数%1月"_s.arg(m), m);
        set(u"在庫数%1月"_s.arg(m), 100 + m);
    }
    const HistoryFigures f = SalesHistory(store.db()).read(code, 1);
    // Twelve months of 5 make 60, and 1 + 2 + … + 12 makes 78. The arrays start at 0, so
    // monthStock[4] is month 5, 100 + 5.
    EXPECT_EQ(f.totalPurchases, 60);
    EXPECT_EQ(f.totalSales, 78);
    EXPECT_EQ(f.stock, 10); // 在庫 of the fixture
    EXPECT_EQ(f.monthPurchases[0], u"5"_s);
    EXPECT_EQ(f.monthSales[11], u"12"_s);
    EXPECT_EQ(f.monthStock[4], u"105"_s);
}

TEST_F(SalesHistoryTest, CodeNotTwelveCharactersReadsNothing) {
    set(u"仕入数1月"_s, 5);
    // Empty, one character short and one too long. The long one begins with the real code, whose
    // January purchase is 5, so a prefix match would be noticed. The week numbers are still worked
    // out, as they do not depend on the goods.
    for (const QString& c : {QString(), u"10000000000"_s, u"1000000000011"_s}) {
        const HistoryFigures f = SalesHistory(store.db()).read(c, 3);
        EXPECT_EQ(f.monthPurchases[0], u"0"_s);
        EXPECT_EQ(f.totalPurchases, 0);
        EXPECT_EQ(f.stock, 0);
        EXPECT_EQ(f.weekNumbers, (std::array<int, 4>{8, 1, 2, 3}));
    }
}

TEST_F(SalesHistoryTest, GoodsWithoutAStockRow) {
    store.db().exec(u"DELETE FROM GoodsSub WHERE 商品コード = :C"_s, {{u":C"_s, code}});
    const HistoryFigures f = SalesHistory(store.db()).read(code, 3);
    // Empty text here, unlike the "0" given for a code of the wrong length, while the totals are 0
    // in both cases.
    EXPECT_TRUE(f.monthPurchases[0].isEmpty());
    EXPECT_EQ(f.totalPurchases, 0);
    EXPECT_EQ(f.stock, 0);
}

TEST(LabelOptionsTest, FromTheSettings) {
    storetest::StoreFixture store;
    LabelOptions o = LabelOptions::from(store.settings());
    EXPECT_EQ(o.widthMm, 40);
    EXPECT_EQ(o.heightMm, 30);
    EXPECT_EQ(o.taxRate, 5);
    EXPECT_EQ(o.taxMethod, 1);
    EXPECT_EQ(o.pricePattern, 3);
    // A width with a fraction is kept as it is, so the size is not cut to whole millimetres.
    store.setProcura(u"Kaitori"_s, u"LabelWidth"_s, u"50.5"_s);
    store.setProcura(u"Kaitori"_s, u"LabelHeight"_s, u"5"_s); // too small for a label: the default
    store.setVmpos(u"KIHON"_s, u"TAXRATE"_s, u"8"_s);
    store.setVmpos(u"BARCODE"_s, u"katabantagprint"_s, u"yes"_s);
    o = LabelOptions::from(store.settings());
    EXPECT_EQ(o.widthMm, 50.5);
    EXPECT_EQ(o.heightMm, 30);
    EXPECT_EQ(o.taxRate, 8);
    EXPECT_TRUE(o.model);
}
