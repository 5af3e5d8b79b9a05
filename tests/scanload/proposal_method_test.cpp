// The proposal method: each of its rules on a case of its own, and its settings.
#include <scanload/ProposalMethod.h>

#include <core/DbError.h>
#include <platform/IniFile.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;
using namespace scanload;

namespace {

// Seven full weeks of `perWeek` each and a current week of `current` after `days` days.
GoodsMovement steady(qint64 perWeek, qint64 current = -1, int days = 7) {
    // Weeks run from the oldest at 0 to the current one at 7. Equal weeks have no spread, so the
    // quantities in the table below contain no safety stock and can be worked out by hand as
    // demand times days, less stock.
    GoodsMovement g;
    for (int w = 0; w < 7; ++w)
        g.weeks[size_t(w)] = perWeek;
    // A negative count stands for a current week like the others, which leaves 0 free as a real
    // count.
    g.weeks[7] = current < 0 ? perWeek : current;
    g.currentWeekDays = days;
    return g;
}

// The goods come in by value, so each case changes its own copy and cases cannot affect one
// another.
GoodsMovement with(GoodsMovement g, const std::function<void(GoodsMovement&)>& change) {
    change(g);
    return g;
}

// Filled by position, so a new field has to go at the end or every row shifts. Quantity and reason
// have no default and must be given in each row.
struct Case {
    const char* rule;
    GoodsMovement goods;
    int lead = 3;
    int review = 7;
    QDate today = QDate(2008, 5, 31);
    qint64 quantity;
    ProposalReason reason;
    double dailyDemand = -1; // checked when not negative
};

TEST(ProposalMethod, EachRuleOnItsCase) {
    std::array<qint64, 12> juneTwice{};
    juneTwice.fill(30);
    // Months count from 0 for January, so 5 is June.
    juneTwice[5] = 60;
    const Case cases[] = {
        // 7 full weeks of 7 and 3 in the 3 days of this week: 52 over 52 days, 1 a day; level 10.
        {"partial week pro-rated", steady(7, 3, 3), 3, 7, QDate(2008, 5, 31), 10, ProposalReason::StockOut,
         1.0},
        // June sold twice the year's other months: the 10 days ahead are June, the 8 weeks behind
        // April and May, so demand doubles.
        {"season",
         with(steady(7),
              [&](GoodsMovement& g) {
                  g.months = juneTwice;
                  // At 2 a day the 3 + 7 days need 20, and 10 in stock leaves 10 to order. That
                  // stock lasts the 3 days of lead time, which is 6 pieces, so the reason is the
                  // season and not a stock-out.
                  g.stock = 10;
              }),
         3, 7, QDate(2008, 5, 31), 10, ProposalReason::Season, 2.0},
        {"no season from a year of few sales",
         with(steady(7),
              [&](GoodsMovement& g) {
                  // The months are optional and start unset, so they have to be created before
                  // they can be filled.
                  g.months.emplace();
                  g.months->fill(3);
                  g.months->at(5) = 6; // twice, but 39 in the year are below SeasonSales
                  g.stock = 10;
              }),
         3, 7, QDate(2008, 5, 31), 0, ProposalReason::Enough, 1.0},
        {"season only with 12 months", with(steady(7), [](GoodsMovement& g) { g.stock = 10; }), 3, 7,
         QDate(2008, 5, 31), 0, ProposalReason::Enough, 1.0},
        {"the season within SeasonCap",
         with(steady(7),
              [&](GoodsMovement& g) {
                  g.months = juneTwice;
                  // June at 3000 against 30 would multiply demand by 100. The cap holds it at 3,
                  // so 3 a day over 10 days gives 30.
                  g.months->at(5) = 3000;
              }),
         3, 7, QDate(2008, 5, 31), 30, ProposalReason::StockOut, 3.0},
        // Level 10 over lead 3 + review 7; 4 in stock leaves 6, rounded up to cases of 4.
        {"order unit",
         with(steady(7),
              [](GoodsMovement& g) {
                  g.stock = 4;
                  g.unit = 4;
              }),
         3, 7, QDate(2008, 5, 31), 8, ProposalReason::Replenish},
        {"open orders count as stock",
         with(steady(7),
              [](GoodsMovement& g) {
                  g.stock = 2;
                  // Stock and open orders together are 7, and 10 less 7 leaves 3.
                  g.outstanding = 5;
              }),
         3, 7, QDate(2008, 5, 31), 3, ProposalReason::Replenish},
        {"nothing while open orders cover the level",
         with(steady(7), [](GoodsMovement& g) { g.outstanding = 10; }), 3, 7, QDate(2008, 5, 31), 0,
         ProposalReason::Enough},
        {"never negative", with(steady(7), [](GoodsMovement& g) { g.stock = 1000; }), 3, 7,
         QDate(2008, 5, 31), 0, ProposalReason::Enough},
        {"a longer lead time, a higher level", with(steady(7), [](GoodsMovement& g) { g.stock = 4; }), 10, 7,
         QDate(2008, 5, 31), 13, ProposalReason::StockOut},
        // 2 sold in 8 weeks: with 5 in stock nothing runs out within 3 days.
        {"slow mover that lasts",
         with(steady(0),
              [](GoodsMovement& g) {
                  // At 2 in 56 days, ten days of demand come to about 0.36. The case after this
                  // one has no stock and still expects 2, so a slow mover's quantity does not
                  // follow from the daily rate alone.
                  g.weeks[2] = 2;
                  g.stock = 5;
              }),
         3, 7, QDate(2008, 5, 31), 0, ProposalReason::SlowMover},
        {"slow mover out of stock", with(steady(0), [](GoodsMovement& g) { g.weeks[2] = 2; }), 3, 7,
         QDate(2008, 5, 31), 2, ProposalReason::StockOut},
        {"no sales", steady(0), 3, 7, QDate(2008, 5, 31), 0, ProposalReason::NoSales},
        // 30,000 pieces is the most a line holds; in cases of 7 the most is 4285 cases.
        {"the limit of a line", steady(70000), 3, 7, QDate(2008, 5, 31), 30000, ProposalReason::StockOut},
        {"the limit in whole cases", with(steady(70000), [](GoodsMovement& g) { g.unit = 7; }), 3, 7,
         QDate(2008, 5, 31), 29995, ProposalReason::StockOut},
    };
    const ProposalMethod method{ProposalSettings{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Lead and review days come from the case, not from the settings. In the limit cases 70000
        // a week is 10000 a day, so 100000 over 10 days, cut to 30000; with cases of 7 the cut
        // falls to 4285 × 7 = 29995, as rounding up would pass the limit.
        const Proposal p = method.propose(c.goods, c.today, c.lead, c.review);
        EXPECT_EQ(p.quantity, c.quantity);
        EXPECT_EQ(p.reason, c.reason) << reasonText(p.reason).toStdString();
        if (c.dailyDemand >= 0) {
            EXPECT_NEAR(p.dailyDemand, c.dailyDemand, 1e-9);
        }
    }
}

TEST(ProposalMethod, SafetyStockGrowsWithTheSpreadAndTheServiceLevel) {
    // 56 sold in 8 weeks, 1 a day, but weeks of 0 and 14 in turn: standard deviation √56 a week.
    GoodsMovement g = steady(0);
    // The mean is 7 a week and all eight weeks are 7 away from it: 8 × 49 = 392, divided by 7 (one
    // less than the weeks) is 56, the variance.
    for (int w : {1, 3, 5})
        g.weeks[size_t(w)] = 14;
    g.weeks[7] = 14;
    // Variance adds up over days, so the weekly deviation is divided by √7 and not by 7: about
    // 2.83 a day.
    const double perDay = std::sqrt(56.0) / std::sqrt(7.0);
    struct Level {
        int percent;
        qint64 quantity;
    };
    // Over 10 days the deviation is 2.83 × √10, about 8.94. At 95 percent that is 1.645 × 8.94 =
    // 14.7 on top of a demand of 10, so 24.7, rounded up to 25. At 99 percent it is 30.8, so 31.
    // At 50 percent z is 0 and only the demand remains.
    for (const Level l : {Level{95, 25}, Level{99, 31}, Level{50, 10}}) {
        ProposalSettings s;
        s.serviceLevel = l.percent;
        const Proposal p = ProposalMethod(s).propose(g, QDate(2008, 5, 31), 3, 7);
        EXPECT_NEAR(p.safety, ProposalMethod::zOf(l.percent) * perDay * std::sqrt(10.0), 1e-9);
        EXPECT_EQ(p.quantity, l.quantity) << l.percent;
    }
    EXPECT_NEAR(ProposalMethod::zOf(95), 1.6449, 1e-4);
}

TEST(ProposalMethod, LeadTimeIsTheMiddleOfTheLastReceipts) {
    struct LeadCase {
        const char* rule;
        std::vector<int> days; // newest first
        int leadSamples, minLeadSamples;
        LeadTime expected;
    };
    // Sorted, the first row is 2, 3, 3, 4, 30 with 3 in the middle, where the mean would be 8.4.
    // For 2 and 5 the expected 4 is their midpoint 3.5 rounded up. In the third row all seven
    // receipts would give 1, the newest three give 5. With too few receipts the default 3 is
    // marked as not measured, but the samples found are still reported.
    const LeadCase cases[] = {
        {"one late delivery does not move it", {2, 3, 30, 3, 4}, 20, 3, {3, true, 5}},
        {"an even count takes the upper middle", {2, 5}, 20, 2, {4, true, 2}},
        {"only the last LeadSamples receipts", {5, 5, 5, 1, 1, 1, 1}, 3, 3, {5, true, 3}},
        {"too few receipts take the default", {4, 4}, 20, 3, {3, false, 2}},
        {"no receipts", {}, 20, 3, {3, false, 0}},
        {"a receipt before its order is left out", {-2, 6, 6, 6}, 20, 3, {6, true, 3}},
    };
    for (const LeadCase& c : cases) {
        SCOPED_TRACE(c.rule);
        ProposalSettings s;
        s.leadSamples = c.leadSamples;
        s.minLeadSamples = c.minLeadSamples;
        const LeadTime t = ProposalMethod(s).leadTime(c.days);
        EXPECT_EQ(t.days, c.expected.days);
        EXPECT_EQ(t.measured, c.expected.measured);
        EXPECT_EQ(t.samples, c.expected.samples);
    }
}

TEST(ProposalSettings, DefaultsAndRanges) {
    struct SettingCase {
        std::vector<std::pair<const char*, const char*>> keys;
        bool refused;
        std::function<void(const ProposalSettings&)> check;
    };
    // A value that is no number falls back to the default, while a number out of range is refused.
    // Key names ignore case. A key with a supplier number wins over the general one for that
    // supplier only, so 12 gets 14 days and 13 gets 5. Limits between keys count too: 6 receipts
    // cannot be required out of 5.
    const SettingCase cases[] = {
        {{},
         false,
         [](const ProposalSettings& s) {
             EXPECT_EQ(s.serviceLevel, 95);
             EXPECT_EQ(s.defaultLeadDays, 3);
             EXPECT_EQ(s.reviewDays, 7);
             EXPECT_EQ(s.reviewDaysOf(12), 7);
         }},
        {{{"ServiceLevel", "98"}, {"reviewdays12", "14"}, {"ReviewDays", "5"}},
         false,
         [](const ProposalSettings& s) {
             EXPECT_EQ(s.serviceLevel, 98);
             EXPECT_EQ(s.reviewDaysOf(12), 14);
             EXPECT_EQ(s.reviewDaysOf(13), 5);
         }},
        {{{"ServiceLevel", "abc"}}, false, [](const ProposalSettings& s) { EXPECT_EQ(s.serviceLevel, 95); }},
        {{{"ServiceLevel", "100"}}, true, {}},
        {{{"DefaultLeadDays", "0"}}, true, {}},
        {{{"LeadSamples", "5"}, {"MinLeadSamples", "6"}}, true, {}},
        {{{"SeasonCap", "99"}}, true, {}},
        {{{"SlowSales", "-1"}}, true, {}},
        {{{"SeasonSales", "-1"}}, true, {}},
        {{{"ReviewDays12", "91"}}, true, {}},
        {{{"ReviewDaysX", "7"}}, true, {}},
    };
    for (const SettingCase& c : cases) {
        // A new folder for each case, so that no key of one case is left over for the next.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Procura.INI"_s);
        // Written in every case, so the case without keys still loads a real file, one that lacks
        // the proposal section.
        plat::writeIniValue(path, u"KIHON"_s, u"OrderPrice"_s, u"3"_s);
        for (const auto& [k, v] : c.keys)
            plat::writeIniValue(path, ProposalSettings::section(), QString::fromUtf8(k),
                                QString::fromUtf8(v));
        const plat::IniFile ini = plat::IniFile::load(path);
        // The first case has no keys, and front() on an empty vector is undefined.
        SCOPED_TRACE(c.keys.empty() ? "no keys" : c.keys.front().first);
        if (c.refused) {
            EXPECT_THROW(ProposalSettings::from(ini), core::SetupError);
            // The refused cases carry an empty check, and calling it would throw.
            continue;
        }
        c.check(ProposalSettings::from(ini));
    }
}

} // namespace
