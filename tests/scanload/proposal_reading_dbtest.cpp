// What the proposals are worked out from, as read from the store: the weekly and monthly counters
// in order, the open orders and staged lines, the order unit and the receipts' lead times.
#include <scanload/ProposalReading.h>
#include <scanload/StagingTable.h>

#include <support/StoreFixture.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using scanload::ProposalGoods;
using scanload::ProposalReading;

namespace {

// 販売数N週 = 10 × N and 販売数N月 = N, 在庫数N月 = 100 + N for a goods.
void fillCounters(storetest::StoreFixture& fx, const QString& code) {
    // No two weeks and no two months of a kind share a value, so a column read into the wrong
    // place shows in the result. The column names are built into the statement; only the goods
    // code is bound.
    QStringList set;
    for (int n = 1; n <= 8; ++n)
        set << u"販売数%1週 = %2"_s.arg(n).arg(10 * n);
    for (int n = 1; n <= 12; ++n)
        set << u"販売数%1月 = %2"_s.arg(n).arg(n) << u"在庫数%1月 = %2"_s.arg(n).arg(100 + n);
    fx.db().exec(u"UPDATE GoodsSub SET "_s + set.join(u", "_s) + u" WHERE 商品コード = :Code"_s,
                 {{u":Code"_s, code}});
}

ProposalReading::Request requestOf(storetest::StoreFixture& fx, std::optional<qint64> supplier) {
    ProposalReading::Request r;
    r.supplier = supplier;
    r.today = fx.businessDay();
    // The first day of the eight-week cycle. The business day is 24 days later: 24 / 7 = 3 full
    // weeks make it week 4, and the remainder 3 makes it that week's 4th day.
    r.weekSet = QDate(2008, 4, 7);
    return r;
}

const ProposalGoods& byCode(const std::vector<ProposalGoods>& all, const QString& code) {
    for (const ProposalGoods& g : all)
        if (g.code == code)
            return g;
    // Goods that were not read end the test here, instead of comparing against some other goods.
    throw std::runtime_error("goods not read");
}

TEST(ProposalReading, CountersOldestWeekFirstAndTheYearOnlyWhenRegisteredAYearAgo) {
    storetest::StoreFixture fx; // 2008/05/01: day 25 of the cycle begun 2008/04/07, week 4, its 4th day
    fillCounters(fx, u"100000000001"_s);
    fillCounters(fx, u"100000000002"_s);
    // One day more than a year before the business day, so the twelve monthly counters all hold
    // this goods' own sales. The second goods keeps its later date and must come without months.
    fx.db().exec(u"UPDATE GoodsMst SET 登録日 = :Day WHERE 商品コード = '100000000001'"_s,
                 {{u":Day"_s, QDate(2007, 4, 30)}});
    const std::vector<ProposalGoods> goods = ProposalReading(fx.db()).goods(requestOf(fx, 1));
    ASSERT_EQ(goods.size(), 2u); // supplier 1's goods, in goods code order
    EXPECT_EQ(goods[0].code, u"100000000001"_s);
    EXPECT_EQ(goods[1].code, u"100000000002"_s);
    const ProposalGoods& g = goods[0];
    // The columns are a ring and week 4 is the current one. Week 5 is therefore the oldest, left
    // from the cycle before, and the order is 5 to 8 and then 1 to 4, which puts the current week
    // last.
    EXPECT_EQ(g.movement.weeks, (std::array<qint64, 8>{50, 60, 70, 80, 10, 20, 30, 40}));
    EXPECT_EQ(g.movement.currentWeekDays, 4);
    EXPECT_EQ(g.movement.stock, 10);
    EXPECT_EQ(g.movement.unit, 12); // 容量 "12"
    EXPECT_EQ(g.price, 120);        // 金額３ by OrderPrice
    ASSERT_TRUE(g.movement.months.has_value());
    // Position 4 is May, as months count from 0.
    EXPECT_EQ(g.movement.months->at(4), 5);
    EXPECT_EQ(g.monthStock[11], 112);
    EXPECT_FALSE(goods[1].movement.months.has_value()); // registered 2008/01/15
    EXPECT_EQ(goods[1].movement.unit, 1);
}

TEST(ProposalReading, OpenOrdersAndOpenStagedLinesCountAsOrdered) {
    storetest::StoreFixture fx;
    const QString code = u"100000000002"_s;
    // Open 5 − 2; over-received 3 − 4 counts 0, not −1; a cancelled line and a purchase do not count.
    fx.insertOrderLine({1, u"2008042900001"_s, code, u"x"_s, 5, 2, 90});
    fx.insertOrderLine({2, u"2008042900002"_s, code, u"x"_s, 3, 4, 90});
    // This row and the next differ from the counted ones in the ninth digit of the order number, 1
    // and 2 in place of 0, and the fifth row in its flag. Counted by mistake, this one would add 7
    // and the fifth 9.
    fx.insertOrderLine({3, u"2008042910003"_s, code, u"x"_s, 7, 0, 90});
    fx.insertOrderLine({4, u"2008042920004"_s, code, u"x"_s, 0, 6, 90});
    fx.insertOrderLine(
        {5, u"2008042900005"_s, code, u"x"_s, 9, 0, 90, 1, u"東京商事"_s, 1, {{u"検品済フラグ"_s, true}}});
    scanload::StagingTable staging(fx.db());
    staging.ensure();
    staging.append({1, code, 4, 90, 360, 1, fx.businessDay()});
    // Its order number marks it as ordered, so its 8 pieces must not be counted again as staged.
    staging.append({1, code, 8, 90, 720, 1, fx.businessDay(), u"2008050100001"_s}); // ordered already
    staging.flush();

    struct Case {
        bool countStaged;
        qint64 outstanding;
    };
    // The staged 4 join the outstanding quantity only on request; the ordered quantity is 3 both
    // times.
    for (const Case c : {Case{true, 3 + 4}, Case{false, 3}}) {
        ProposalReading::Request r = requestOf(fx, 1);
        r.countStaged = c.countStaged;
        const ProposalGoods& g = byCode(ProposalReading(fx.db()).goods(r), code);
        EXPECT_EQ(g.ordered, 3);
        EXPECT_EQ(g.movement.outstanding, c.outstanding) << c.countStaged;
    }
}

TEST(ProposalReading, EveryMainSupplierAndTheReceiptsNewestFirst) {
    storetest::StoreFixture fx;
    // No supplier given means the goods of all main suppliers, among them supplier 9.
    const std::vector<ProposalGoods> all = ProposalReading(fx.db()).goods(requestOf(fx, std::nullopt));
    EXPECT_EQ(all.size(), 5u);
    EXPECT_EQ(byCode(all, u"200000000002"_s).supplier, 9);

    // Each receipt has the same date inside its number, whatever day it was ordered, so the lead
    // time has to come from the two date columns. The last argument sets the ninth digit of the
    // number: 0 for an order, 2 for a purchase.
    const auto receipt = [&](qint64 no, qint64 supplier, QDate ordered, QDate received, bool order = true) {
        fx.insertOrderLine({no,
                            (order ? u"200804010%1"_s : u"200804012%1"_s).arg(no, 4, 10, QLatin1Char('0')),
                            u"100000000001"_s,
                            u"x"_s,
                            1,
                            1,
                            120,
                            supplier,
                            u"東京商事"_s,
                            1,
                            {{u"発注日"_s, ordered}, {u"仕入日"_s, received}}});
    };
    receipt(1, 1, QDate(2008, 4, 1), QDate(2008, 4, 3));         // 2 days
    receipt(2, 1, QDate(2008, 4, 10), QDate(2008, 4, 15));       // 5 days, the newest
    receipt(3, 1, QDate(2008, 4, 5), QDate(2008, 4, 9));         // 4 days
    receipt(4, 2, QDate(2008, 4, 1), QDate(2008, 4, 30));        // another supplier
    receipt(5, 1, QDate(2008, 4, 1), QDate(2008, 4, 29), false); // a purchase row, not an order's
    // An order without a receipt date has no lead time yet and must not appear in the list.
    fx.insertOrderLine({6,
                        u"2008041200006"_s,
                        u"100000000001"_s,
                        u"x"_s,
                        1,
                        0,
                        120,
                        1,
                        u"東京商事"_s,
                        1,
                        {{u"発注日"_s, QDate(2008, 4, 12)}}}); // not received
    const ProposalReading reading(fx.db());
    // Sorted by the day received, 15, 9 and 3 April, and not by the order of insertion, which
    // would give 2, 5, 4. The other supplier's 29 days and the purchase's 28 are absent.
    EXPECT_EQ(reading.receiptDays(1, 10), (std::vector<int>{5, 4, 2}));
    // The limit cuts after sorting, so the oldest receipt is the one dropped.
    EXPECT_EQ(reading.receiptDays(1, 2), (std::vector<int>{5, 4}));
    EXPECT_TRUE(reading.receiptDays(9, 10).empty());
}

TEST(ProposalReading, OrderUnitFromTheCapacity) {
    // Blanks around the number are accepted. A capacity that is not wholly a number, such as
    // 500ml, or is below 1 gives single pieces, so the unit is at least 1 in all these cases.
    const std::pair<const char*, qint64> cases[] = {{"12", 12}, {" 6 ", 6},   {"1", 1}, {"0", 1},
                                                    {"", 1},    {"500ml", 1}, {"-4", 1}};
    for (const auto& [text, unit] : cases)
        EXPECT_EQ(ProposalReading::orderUnit(QString::fromUtf8(text)), unit) << text;
}

} // namespace
