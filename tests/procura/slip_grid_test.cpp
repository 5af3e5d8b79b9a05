#include <procura/SlipGrid.h>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure output as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using orders::GoodsInfo;
using procura::SlipGrid;

namespace {

GoodsInfo goods(const QString& code) {
    GoodsInfo g;
    g.code = code;
    g.name = u"商品"_s + code;
    return g;
}

// Puts a goods on a row the way a filled line looks (code column, number, name, quantity).
void put(SlipGrid& grid, int row, const QString& code) {
    grid.setNumber(row, SlipGrid::No, row);
    grid.setCell(row, grid.codeColumn(), code);
    grid.setCell(row, SlipGrid::Name, u"商品"_s + code);
    grid.setCell(row, SlipGrid::Quantity, u"1"_s);
    grid.setGoods(row, goods(code));
}

} // namespace

TEST(SlipGrid, CodeColumnFollowsStocking) {
    EXPECT_EQ(SlipGrid(true).codeColumn(), 3);
    EXPECT_EQ(SlipGrid(false).codeColumn(), 2);
}

TEST(SlipGrid, OutsideRowsReadEmptyAndAreNotWritten) {
    SlipGrid grid(false);
    grid.setCell(0, 2, u"x"_s);
    grid.setCell(201, 2, u"x"_s);
    EXPECT_EQ(grid.cell(0, 2), QString());
    EXPECT_EQ(grid.cell(201, 2), QString());
    EXPECT_EQ(grid.firstRowWithoutCode(), 1);
}

TEST(SlipGrid, RemoveRowClosesTheGapAndRenumbers) {
    SlipGrid grid(true);
    put(grid, 1, u"A"_s);
    put(grid, 2, u"B"_s);
    put(grid, 3, u"C"_s);
    grid.loadedPrices() = {u"100"_s, u"200"_s, u"300"_s};
    grid.outstandingAmounts() = {u"1000"_s, u"2000"_s, u"3000"_s};

    grid.removeRow(2);

    EXPECT_EQ(grid.goodsCode(1), u"A"_s);
    EXPECT_EQ(grid.goodsCode(2), u"C"_s);
    EXPECT_EQ(grid.cell(2, SlipGrid::No), u"2"_s);
    EXPECT_EQ(grid.goods(2)->code, u"C"_s);
    EXPECT_FALSE(grid.hasCode(3));
    EXPECT_FALSE(grid.goods(3).has_value());
    EXPECT_EQ(grid.cell(200, SlipGrid::Name), QString());
    EXPECT_EQ(grid.loadedPrice(2), 300);
    EXPECT_EQ(grid.outstandingAmount(2), 3000);
    EXPECT_EQ(grid.outstandingAmount(3), 0);
    EXPECT_EQ(grid.lineCount(), 2);
    EXPECT_EQ(grid.firstRowWithoutCode(), 3);
}

TEST(SlipGrid, RowWithGoodsLooksAtEveryOtherRow) {
    SlipGrid grid(false);
    put(grid, 1, u"A"_s);
    put(grid, 2, u"B"_s);
    put(grid, 3, u"A"_s);
    EXPECT_EQ(grid.rowWithGoods(u"A"_s, 1), 3);
    EXPECT_EQ(grid.rowWithGoods(u"A"_s, 3), 1);
    EXPECT_EQ(grid.rowWithGoods(u"B"_s, 2), 0);
    EXPECT_EQ(grid.rowWithGoods(QString(), 0), 0);
}

TEST(SlipGrid, FullGridHasNoRowWithoutCode) {
    SlipGrid grid(false);
    for (int r = 1; r <= SlipGrid::RowCount; ++r)
        put(grid, r, QString::number(r));
    EXPECT_EQ(grid.firstRowWithoutCode(), 0);
    EXPECT_EQ(grid.lineCount(), 200);
}

TEST(SlipGrid, DetailOfALine) {
    SlipGrid grid(true);
    GoodsInfo g = goods(u"000000000001"_s);
    g.jan = u"4900000000017"_s;
    g.instore = u"2000001"_s;
    g.barcode = u"B1"_s;
    g.model1 = u"KX"_s;
    g.model2 = u"200"_s;
    g.nameSub = u"サブ"_s;
    g.registered = QDate(2008, 5, 1);
    g.priceSetAt = QDateTime(QDate(2008, 4, 30), QTime(13, 5, 7));
    g.capacity = u"12"_s;
    g.prices = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    grid.setCell(1, grid.codeColumn(), g.code);
    grid.setGoods(1, g);

    const orders::GoodsDetail d = grid.detail(1, 5);
    EXPECT_EQ(d.jan, u"4900000000017"_s);
    EXPECT_EQ(d.goodsCode, u"000000000001"_s);
    EXPECT_EQ(d.model, u"KX-200"_s);
    EXPECT_EQ(d.registered, u"2008/05/01"_s);
    EXPECT_EQ(d.released, QString());
    EXPECT_EQ(d.priceSet, u"2008/04/30"_s);
    EXPECT_EQ(d.masterPrice, u"50"_s);
    EXPECT_EQ(grid.detail(1, 11).masterPrice, u"30"_s) << "a level outside 1..10 takes 金額３";

    g.model2.clear();
    grid.setGoods(1, g);
    EXPECT_EQ(grid.detail(1, 3).model, u"KX"_s);

    SlipGrid plain(false);
    plain.setCell(1, plain.codeColumn(), g.code);
    plain.setGoods(1, g);
    EXPECT_EQ(plain.detail(1, 3).goodsCode, QString()) << "the goods code line is for VMStocking only";

    EXPECT_EQ(grid.detail(2, 3), orders::GoodsDetail{}) << "a row without goods shows nothing";
}

TEST(SlipGrid, ClearEmptiesEverything) {
    SlipGrid grid(false);
    put(grid, 1, u"A"_s);
    grid.loadedPrices() = {u"1"_s};
    grid.setTotals(1, 2, 1);
    grid.clear();
    EXPECT_FALSE(grid.hasCode(1));
    EXPECT_TRUE(grid.loadedPrices().isEmpty());
    EXPECT_EQ(grid.totalAmount(), 0);
    EXPECT_EQ(grid.filledRows(), 0);
}
