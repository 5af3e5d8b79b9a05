#include "../scanload/ImportFixture.h"
#include "ThrowAwayCluster.h"

#include <procura/GoodsSearch.h>
#include <support/PostingRun.h>
#include <support/StoreCheck.h>
#include <support/StoreFixture.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const std::vector<postingtest::Line> Lines{{postingtest::Choco, 2, 100}, {postingtest::Cells, 1, 105}};

// A PostgreSQL cluster of the test's own, which the fixtures of the test open their store on.
class ServerAway : public ::testing::Test {
protected:
    void SetUp() override {
        if (!faults::ThrowAwayCluster::available())
            GTEST_SKIP() << "no PostgreSQL server programs installed";
        ASSERT_TRUE(pg.create()) << pg.error().toStdString();
        qputenv("STORE_TEST_ENGINE", "postgres");
        qputenv("STORE_TEST_PG", pg.hostPort().toLatin1());
        qputenv("STORE_TEST_PG_USER", pg.user().toLatin1());
    }
    faults::ThrowAwayCluster pg;
};

// The database server goes away while the program is open (a server of this test's own, stopped
// and started again): a posting then fails with a clear message and nothing half-written, the
// program stays usable, and once the server is back the next posting goes in without a restart.
TEST_F(ServerAway, PostingFailsClearlyAndWorksAgainWhenTheServerIsBack) {

    storetest::StoreFixture f;
    ASSERT_TRUE(f.isPostgres());
    f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
    const QMap<QString, qint64> stockBefore = storetest::stockNow(f.db());
    storetest::PostingRun run(f);
    ASSERT_TRUE(run.start());
    const auto post = [&] {
        return run.post(run.header(orders::Mode::Purchase),
                        storetest::PostingRun::grid(orders::Mode::Purchase, Lines, false));
    };
    ASSERT_TRUE(post().posted());

    ASSERT_TRUE(pg.stop()) << pg.error().toStdString();
    for (int i = 0; i < 2; ++i) { // the lost session, then the server refusing the new one
        SCOPED_TRACE("posting while away " + std::to_string(i));
        const procura::PostSlipResult away = post();
        EXPECT_EQ(away.outcome, procura::PostSlipResult::Outcome::Failed);
        EXPECT_TRUE(away.message.startsWith(u"伝票を登録できませんでした"_s)) << away.message.toStdString();
    }

    ASSERT_TRUE(pg.start()) << pg.error().toStdString();
    const procura::PostSlipResult back = post();
    EXPECT_TRUE(back.posted()) << back.message.toStdString();

    storetest::CheckInput in;
    in.businessDay = f.businessDay().toString(u"yyyyMMdd"_s);
    in.stockBefore = stockBefore;
    const storetest::StoreCheck check = storetest::checkStore(f.db(), run.settings, in);
    EXPECT_TRUE(check.sound()) << check.summary().toStdString();
    EXPECT_EQ(check.slips, 2);
}

// The goods search (F6) keeps its statements prepared: once the server is back it searches again
// on the new session instead of failing on statements of the lost one.
TEST_F(ServerAway, GoodsSearchWorksAgainWhenTheServerIsBack) {
    storetest::StoreFixture f;
    ASSERT_TRUE(f.isPostgres());
    procura::GoodsSearch search(f.db());
    const auto everyGoods = [&] {
        search.start(procura::GoodsSearch::Field::Supplier, QString());
        return search.fetch();
    };
    const QList<procura::GoodsSearch::Row> before = everyGoods();
    ASSERT_FALSE(before.isEmpty());

    ASSERT_TRUE(pg.stop()) << pg.error().toStdString();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("search while away " + std::to_string(i));
        EXPECT_THROW(everyGoods(), core::DbError);
    }
    ASSERT_TRUE(pg.start()) << pg.error().toStdString();
    QList<procura::GoodsSearch::Row> back;
    EXPECT_NO_THROW(back = everyGoods());
    EXPECT_EQ(back, before);
}

// The same for the handheld import: the engine's error reaches the program's handler as an error
// naming the store (the window shows it in a box), and the import works again once the server is back.
TEST_F(ServerAway, ImportFailsClearlyAndWorksAgainWhenTheServerIsBack) {

    scanloadtest::ImportFixture f;
    const QString file = f.write({scanloadtest::record28(u"100000000002"_s, u"3"_s, u"0"_s)});
    ASSERT_EQ(f.handheld(file).status, scanload::ImportOutcome::Status::Done);

    ASSERT_TRUE(pg.stop()) << pg.error().toStdString();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("import while away " + std::to_string(i));
        try {
            f.handheld(file);
            ADD_FAILURE() << "the import did not fail";
        } catch (const core::DbError& e) {
            EXPECT_FALSE(e.text().isEmpty());
        }
    }
    ASSERT_TRUE(pg.start()) << pg.error().toStdString();
    const scanload::ImportOutcome back = f.handheld(file);
    EXPECT_EQ(back.status, scanload::ImportOutcome::Status::Done) << back.message.toStdString();
    EXPECT_EQ(f.staged().size(), 1u);
}

} // namespace
