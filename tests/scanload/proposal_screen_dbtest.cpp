// The proposals' F10 stages a proposal once, however many stations list and stage it.
#include <scanload/ProposalScreen.h>
#include <scanload/StagingTable.h>

#include <platform/Prompt.h>
#include <platform/ShellOpen.h>
#include <support/StoreFixture.h>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One station's proposal screen on the fixture's store, over a connection of its own.
struct Station {
    core::Settings settings;
    plat::Registry registry;
    core::Database db;
    plat::RecordingPrompt prompt;
    plat::RecordingShellOpener shell;
    std::unique_ptr<core::StoreServices> ctx;
    scanload::ScanloadSettings options;
    std::unique_ptr<scanload::ProposalScreen> screen;

    Station(storetest::StoreFixture& fx, const QString& name, bool append)
        : settings(fx.settings(core::Program::Scanload)), registry(fx.registry()), db(fx.dbConfig(), name) {
        db.open();
        ctx.reset(new core::StoreServices{settings, registry, db, fx.clock(), prompt, shell});
        options = scanload::ScanloadSettings::from(settings);
        screen = std::make_unique<scanload::ProposalScreen>(*ctx, options, append);
        screen->choose(1); // supplier 1
    }
};

// Supplier 1's goods 100000000002 sells one a day and has no stock: 10 proposed.
void sell(storetest::StoreFixture& fx) {
    QStringList set;
    for (int n = 1; n <= 8; ++n)
        set << u"販売数%1週 = %2"_s.arg(n).arg(n == 4 ? 4 : 7);
    fx.db().exec(u"UPDATE GoodsSub SET "_s + set.join(u", "_s) + u" WHERE 商品コード = '100000000002'"_s);
}

qint64 stagedOf(storetest::StoreFixture& fx, const QString& code) {
    qint64 n = 0;
    for (const scanload::StagedRow& r : scanload::StagingTable(fx.db()).rows())
        if (r.goodsCode == code)
            n += r.quantity;
    return n;
}

TEST(ProposalScreen, TwoStationsStagingTheSameProposalStageItOnce) {
    storetest::StoreFixture fx;
    sell(fx);
    const QString code = u"100000000002"_s;
    struct Case {
        const char* what;
        bool append;
        qint64 secondQuantity; // what the second station types, 0 to keep the proposal
        qint64 staged;
    };
    for (const Case c : {Case{"追加, the proposal kept", true, 0, 10},
                         Case{"追加, one more typed", true, 14, 14}, Case{"新規 replaces", false, 0, 10}}) {
        SCOPED_TRACE(c.what);
        scanload::StagingTable(fx.db()).ensure();
        scanload::StagingTable(fx.db()).clear();
        Station a(fx, u"station_a"_s, c.append), b(fx, u"station_b"_s, c.append);
        ASSERT_EQ(a.screen->lines()[1].goods.code, code);
        EXPECT_EQ(a.screen->lines()[1].quantity, 10);
        EXPECT_EQ(b.screen->lines()[1].quantity, 10);
        if (c.secondQuantity)
            EXPECT_EQ(b.screen->setQuantity(1, QString::number(c.secondQuantity)), QString());
        ASSERT_TRUE(a.screen->stage().committed());
        // B read its list before A staged; its F10 takes off what A staged meanwhile.
        ASSERT_TRUE(b.screen->stage().committed());
        EXPECT_EQ(stagedOf(fx, code), c.staged);
        // Listed again, nothing more is proposed for the goods.
        Station again(fx, u"station_c"_s, true);
        EXPECT_EQ(again.screen->lines()[1].quantity, 0);
    }
}

} // namespace
