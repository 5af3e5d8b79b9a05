/*
 * Follows a purchase price that disagrees with the goods master, on a fixture store. In the first
 * test the line is filled from the lookup, so that the rule has a master price to compare with and
 * the write has goods to update; the new price must then be found in the database, the grid and a
 * fresh lookup alike. The second test needs no grid: it writes one price change to the operation
 * log and reads the file back by byte offset.
 */
#include <procura/LineFill.h>
#include <procura/LineRules.h>
#include <support/StoreFixture.h>

#include <platform/Cp932.h>
#include <platform/Prompt.h>

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orders::Mode;
using procura::LineOptions;
using procura::SlipGrid;

namespace {

// A price that differs from the master: the line rule sees it, the lookup writes it back, the
// operation log records the change.
class MasterPriceTest : public ::testing::Test {
protected:
    storetest::StoreFixture f;
};

TEST_F(MasterPriceTest, MasterPriceWriteBack) {
    LineOptions o;
    o.orderPrice = 1; // the written field is 金額３ whatever the price level
    orders::GoodsLookup lookup(f.db());
    SlipGrid grid(true);
    procura::LineFill(o).fill(grid, 1, *lookup.byGoodsCode(u"100000000001"_s, Mode::Order), Mode::Order,
                              u"1"_s);
    grid.setCell(1, SlipGrid::Price, u"180"_s);
    const auto e = procura::LineRules(Mode::Order, false, o).enterPrice(grid, 1);
    ASSERT_TRUE(e.verdict.ok);
    EXPECT_TRUE(e.differsFromMaster);
    EXPECT_EQ(e.masterPrice, 200);

    const QDateTime at(QDate(2008, 5, 1), QTime(10, 15, 30));
    procura::LineFill::writeMasterPrice(lookup, grid, 1, 180, at);
    QSqlQuery q = f.db().exec(u"SELECT 金額１, 金額３, 価格設定日 FROM GoodsMst WHERE 商品コード = :Code"_s,
                              {{u":Code"_s, u"100000000001"_s}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 200);
    EXPECT_EQ(q.value(1).toLongLong(), 180);
    EXPECT_EQ(q.value(2).toDateTime(), at);
    // prices counts from 0, so index 2 is 金額３.
    EXPECT_EQ(grid.goods(1)->prices[2], 180);
    EXPECT_EQ(grid.detail(1, 3).priceSet, u"2008/05/01"_s);
    // The goods as the master now holds it.
    EXPECT_EQ(lookup.byGoodsCode(u"100000000001"_s, Mode::Order)->info.priceSetAt, at);
}

TEST_F(MasterPriceTest, PriceChangeGoesToTheOperationLog) {
    const core::Settings s = f.settings();
    plat::RecordingPrompt prompt;
    core::OperationLog log(s, f.clock(), prompt, u"20080501"_s);
    log.open();
    ASSERT_TRUE(procura::LineRules::writePriceChange(log, Mode::Purchase, true, 120, u"100000000001"_s, 180));
    QFile file(log.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 128) << "the header and one event";
    // The header takes the first 64 bytes; the offsets below count from the start of the event.
    const QByteArray event = bytes.mid(64);
    EXPECT_EQ(event.left(2), QByteArray("**"));
    EXPECT_EQ(plat::cp932::decode(event.mid(6, 16)).remove(QChar(0)), u"仕入金額訂正/MST"_s);
    // The old price is text filled up with NULs. The explicit length 8 keeps them in the expected
    // value, which would otherwise end after "120".
    EXPECT_EQ(event.mid(22, 8), QByteArray("120\0\0\0\0\0", 8));
    // The field holds 8 bytes, so the 12-digit code is cut to its first 8 digits.
    EXPECT_EQ(event.mid(30, 8), QByteArray("10000000"));
    EXPECT_EQ(event.mid(38, 3), QByteArray("180"));
    EXPECT_TRUE(prompt.entries.isEmpty());
}

} // namespace
