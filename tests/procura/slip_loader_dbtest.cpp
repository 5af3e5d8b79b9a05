/*
 * Loads order slips from a test store into a slip grid and checks both the grid and the returned
 * SlipLoad. Each test posts its order rows first, then runs SlipLoader with a slip number, a mode
 * and settings that choose the column layout. The grid receives the lines, loaded prices and
 * outstanding amounts, while the result carries the status, message, supplier and original rows.
 * The failing cases differ in what they leave behind: an unknown number does not touch the grid,
 * while a missing stock row stops the load partway.
 */
#include <procura/SlipLoader.h>

#include <support/StoreFixture.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace orders;
using procura::SlipGrid;

namespace {

// The date 20080501, then a digit for the kind of slip (0 for an order, 2 for a purchase), then
// the serial 0012.
const QString Slip = u"2008050100012"_s;

// Each code gets its own prefix before the same tail, so a cell tells which field it was filled
// from. The tail must equal the last two digits of the code, because orderRow builds the goods
// code from the tail alone.
storetest::Goods goods(const QString& code, const QString& tail, qint64 stock, bool withStockRow = true) {
    storetest::Goods g;
    g.code = code;
    g.jan = u"49000000000"_s + tail;
    g.instore = u"20000000000"_s + tail;
    g.barcode = u"B"_s + tail;
    g.kataban1 = u"KT-"_s + tail;
    g.name = u"テスト商品"_s + tail;
    g.stock = stock;
    g.withStockRow = withStockRow;
    return g;
}

class SlipLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three stock situations: a positive stock, a negative one that must be shown with its
        // sign, and goods with no stock row at all.
        store.insertGoods(goods(u"300000000001"_s, u"01"_s, 15));
        store.insertGoods(goods(u"300000000002"_s, u"02"_s, -2));
        store.insertGoods(goods(u"300000000003"_s, u"03"_s, 0, false));
    }

    // One order row of a slip, its codes copied from the goods as the posting writes them.
    void orderRow(qint64 processingNo, const QString& slip, const QString& tail, qint64 ordered,
                  qint64 received, qint64 price, qint64 supplier = 1,
                  const QString& supplierName = u"東京商事"_s) {
        // The prefixes repeat those in goods(); changing one side alone would make the order row
        // and the goods master disagree about the same article.
        store.insertOrderLine({.processingNo = processingNo,
                               .slip = slip,
                               .goods = u"3000000000"_s + tail,
                               .name = u"テスト商品"_s + tail,
                               .ordered = ordered,
                               .received = received,
                               .price = price,
                               .supplier = supplier,
                               .supplierName = supplierName,
                               .more = {{u"ＪＡＮ"_s, u"49000000000"_s + tail},
                                        {u"インストアコード"_s, u"20000000000"_s + tail},
                                        {u"バーコード"_s, u"B"_s + tail},
                                        {u"型番1"_s, u"KT-"_s + tail}}});
    }

    // Changes a copy, so cases with different layouts can share one store. The stocking switch is
    // the text "YES" or "NO", not a boolean.
    core::Settings settings(bool stocking, int order2ndCode) {
        core::Settings s = store.settings();
        s.vmStocking = stocking ? u"YES"_s : u"NO"_s;
        s.order2ndCode = order2ndCode;
        return s;
    }

    storetest::StoreFixture store;
};

// Compares a row as a whole, so a value written into a column that should stay blank is noticed
// too.
QStringList row(const SlipGrid& g, int r) {
    QStringList cells;
    for (int c = 0; c < SlipGrid::ColumnCount; ++c)
        cells << g.cell(r, c);
    return cells;
}

} // namespace

TEST_F(SlipLoaderTest, PartlyReceivedOrderLoadsItsOutstandingQuantities) {
    // Inserted out of order: the lines come in processing number order.
    orderRow(21, Slip, u"02"_s, 5, 0, 250);
    // Ordered 10 and received 4 leave 6 outstanding, worth 600 at price 100.
    orderRow(20, Slip, u"01"_s, 10, 4, 100);
    // The same goods on another slip; it would appear as a third line if the load went by goods
    // instead of slip number.
    orderRow(22, u"2008050100013"_s, u"01"_s, 3, 0, 100);
    const core::Settings s = settings(false, 0);

    for (Mode mode : {Mode::Correction, Mode::Purchase}) {
        SCOPED_TRACE(int(mode));
        SlipGrid grid(false);
        const procura::SlipLoad load = procura::SlipLoader(store.db(), s).load(Slip, mode, grid);
        ASSERT_TRUE(load.loaded()) << load.message.toStdString();
        // A correction starts from the outstanding quantity, ready to be changed, while a purchase
        // starts at 0 and waits for what has arrived.
        const QString q1 = mode == Mode::Correction ? u"6"_s : u"0"_s;
        const QString q2 = mode == Mode::Correction ? u"5"_s : u"0"_s;
        // The amount is 0 in both modes. A correction counts the change against the outstanding
        // amount, 6 × 100 − 600 = 0, and a purchase has 0 × 100.
        EXPECT_EQ(row(grid, 1), (QStringList{{},
                                             u"1"_s,
                                             u"300000000001"_s,
                                             u"4900000000001"_s,
                                             u"テスト商品01"_s,
                                             u"15"_s,
                                             u"6"_s,
                                             q1,
                                             u"100"_s,
                                             u"0"_s}));
        EXPECT_EQ(row(grid, 2), (QStringList{{},
                                             u"2"_s,
                                             u"300000000002"_s,
                                             u"4900000000002"_s,
                                             u"テスト商品02"_s,
                                             u"-2"_s,
                                             u"5"_s,
                                             q2,
                                             u"250"_s,
                                             u"0"_s}));
        EXPECT_FALSE(grid.hasCode(3));
        // These lists start at 0 while grid rows start at 1, so the first entry belongs to row 1.
        EXPECT_EQ(grid.loadedPrices(), (QStringList{u"100"_s, u"250"_s}));
        EXPECT_EQ(grid.outstandingAmounts(), (QStringList{u"600"_s, u"1250"_s}));
        // The correction total is 6 + 5; the purchase has no quantities yet.
        EXPECT_EQ(grid.totalQuantity(), mode == Mode::Correction ? 11 : 0);
        EXPECT_EQ(grid.totalAmount(), 0);
        ASSERT_TRUE(grid.goods(1).has_value());
        EXPECT_EQ(grid.goods(1)->kana, QString());
        EXPECT_EQ(grid.goods(2)->model1, u"KT-02"_s);

        EXPECT_EQ(load.firstProcessingNumber, 20);
        ASSERT_EQ(load.rows.size(), 2);
        // The last two figures are the amounts ordered and received, 10 × 100 = 1000 and 4 × 100 =
        // 400. Their difference is the 600 held as the outstanding amount.
        EXPECT_EQ(load.rows[0], (procura::LoadedRow{20, u"300000000001"_s, 10, 4, 100, 1000, 400}));
        EXPECT_EQ(load.rows[1].processingNumber, 21);
        EXPECT_EQ(load.supplier, (SupplierRecord{1, u"東京商事"_s}));

        EXPECT_TRUE(load.loaded());
        EXPECT_EQ(load.slipNumber, Slip);
    }
}

TEST_F(SlipLoaderTest, CodeColumnsByStockingAndSecondCode) {
    orderRow(1, Slip, u"01"_s, 1, 0, 100);
    struct Case {
        bool stocking;
        int order2ndCode;
        QString column2, column3;
    };
    // With stocking, the second code stands in column 2 and the goods code in column 3; without it
    // they change places. The numbers 0 to 3 pick the JAN, in-store code, barcode and model
    // number. For 7, which picks none of them, column 2 falls back to the goods code with
    // stocking, and column 3 stays empty without it.
    const Case cases[] = {
        {true, 0, u"4900000000001"_s, u"300000000001"_s},
        {true, 1, u"2000000000001"_s, u"300000000001"_s},
        {true, 2, u"B01"_s, u"300000000001"_s},
        {true, 3, u"KT-01"_s, u"300000000001"_s},
        {true, 7, u"300000000001"_s, u"300000000001"_s},
        {false, 2, u"300000000001"_s, u"B01"_s},
        {false, 7, u"300000000001"_s, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stocking << " " << c.order2ndCode);
        SlipGrid grid(c.stocking);
        ASSERT_TRUE(procura::SlipLoader(store.db(), settings(c.stocking, c.order2ndCode))
                        .load(Slip, Mode::Purchase, grid)
                        .loaded());
        EXPECT_EQ(grid.cell(1, 2), c.column2);
        EXPECT_EQ(grid.cell(1, 3), c.column3);
        // goodsCode finds the goods code in either layout, so callers need not know which column
        // holds it.
        EXPECT_EQ(grid.goodsCode(1), u"300000000001"_s);
    }
}

TEST_F(SlipLoaderTest, UnknownNumbersLeaveTheGridAlone) {
    orderRow(1, Slip, u"01"_s, 1, 0, 100);
    // This row is stored under a purchase number, so the refusal below comes from the kind of
    // number and not from a missing row.
    orderRow(2, u"2008050120012"_s, u"01"_s, 1, 0, 100);
    struct Case {
        QString number;
        bool emptied;
    };
    // The last two numbers must be taken literally. As a LIKE pattern, "2008050%00012" would match
    // the existing slip 2008050100012, with the % standing for the 1.
    const Case cases[] = {
        {u"2008050100099"_s, false},
        {u"2008050120012"_s, true}, // a purchase number, even one that exists
        {u"2008050100012'"_s, false},
        {u"2008050%00012"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        SlipGrid grid(true);
        // A marker that would vanish if the grid were cleared before the number is known to exist.
        grid.setCell(1, 2, u"keep"_s);
        const procura::SlipLoad load =
            procura::SlipLoader(store.db(), settings(true, 0)).load(c.number, Mode::Correction, grid);
        EXPECT_EQ(load.status, procura::SlipLoad::Status::NotFound);
        EXPECT_EQ(load.message, u"該当Noが存在しません"_s);
        EXPECT_EQ(load.emptyField, c.emptied);
        EXPECT_EQ(grid.cell(1, 2), u"keep"_s);
        EXPECT_FALSE(load.loaded());
    }
}

TEST_F(SlipLoaderTest, GoodsWithoutStockRowStopsTheLoad) {
    orderRow(1, Slip, u"01"_s, 4, 0, 100);
    orderRow(2, Slip, u"03"_s, 2, 0, 100);
    // These goods do have a stock row, so the line would load if the loader merely skipped the bad
    // one and went on.
    orderRow(3, Slip, u"02"_s, 2, 0, 100);
    SlipGrid grid(false);
    const procura::SlipLoad load =
        procura::SlipLoader(store.db(), settings(false, 0)).load(Slip, Mode::Correction, grid);
    EXPECT_EQ(load.status, procura::SlipLoad::Status::Integrity);
    EXPECT_EQ(load.message, u"データの整合性が取れてない\nこのデータでは処理することはできません"_s);
    // A grid row, counted from 1, not a processing number; here both happen to be 2.
    EXPECT_EQ(load.stoppedRow, 2);
    EXPECT_EQ(grid.goodsCode(1), u"300000000001"_s);
    // The stopped row is left wholly blank, without even its line number, while row 1 above it
    // stays filled. A caller that gets this status is left with a partly filled grid.
    EXPECT_EQ(row(grid, 2), QStringList(SlipGrid::ColumnCount, QString()));
    EXPECT_FALSE(grid.hasCode(3));
    EXPECT_EQ(grid.loadedPrices().size(), 1);
    // The slip cannot be processed: it does not count as loaded.
    EXPECT_FALSE(load.loaded());
}

TEST_F(SlipLoaderTest, ASecondSlipReplacesTheFirst) {
    orderRow(1, Slip, u"01"_s, 4, 0, 100);
    orderRow(2, Slip, u"02"_s, 2, 0, 100);
    // One line against the two of the first slip, so a leftover second row would show, and a
    // different supplier, so a kept one would too.
    orderRow(3, u"2008050100013"_s, u"02"_s, 7, 0, 300, 2, u"大阪物産"_s);
    const core::Settings s = settings(false, 0);
    SlipGrid grid(false);
    ASSERT_TRUE(procura::SlipLoader(store.db(), s).load(Slip, Mode::Correction, grid).loaded());
    const procura::SlipLoad second =
        procura::SlipLoader(store.db(), s).load(u"2008050100013"_s, Mode::Correction, grid);
    ASSERT_TRUE(second.loaded());
    EXPECT_EQ(grid.goodsCode(1), u"300000000002"_s);
    EXPECT_FALSE(grid.hasCode(2));
    // The price list is replaced, not extended; old entries in front would shift each price away
    // from its row.
    EXPECT_EQ(grid.loadedPrices(), QStringList{u"300"_s});
    EXPECT_EQ(second.supplier, (SupplierRecord{2, u"大阪物産"_s}));
}
