#include "ForcedKill.h"
#include "KillWindows.h"
#include "Stations.h"

#include <support/ServerSessions.h>
#include <support/StoreFixture.h>

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using faults::ForcedKill;

namespace {

std::unique_ptr<storetest::StoreFixture> store(bool lan) {
    auto f = std::make_unique<storetest::StoreFixture>();
    f->setVmpos(u"KIHON"_s, u"NetUse"_s, lan ? u"YES"_s : u"NO"_s);
    f->setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
    return f;
}

// A purchase (the seed makes the first slip one) of a few lines, killed after its commit.
QStringList killedPosting(const storetest::StoreFixture& f) {
    return {f.registryPath(), f.businessDay().toString(Qt::ISODate), u"post"_s, u"1"_s, u"8"_s, u"3"_s};
}

// A purchase killed after its commit leaves its file steps due (the log records, the daily report,
// in LAN mode the station's copy); then two programs of that station start at the same moment, and
// both finish the steps due at their start before they post a slip each. The due steps are claimed
// by one of them: the daily report and the log take the killed slip once, and the store check holds.
// FAULTS_START_ROUNDS sets the rounds per engine (scripts/faults runs more), LAN mode in turn.
TEST(StartTogether, TwoProgramsOfOneStationFinishTheDueStepsOnce) {
    if (const QString why = ForcedKill::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const int rounds = faults::sizeFromEnv("FAULTS_START_ROUNDS", 3);
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);

    // The call to kill at, per mode: the write of the slip's records, the first step after the commit.
    std::unique_ptr<storetest::StoreFixture> dry[2];
    faults::TracedRun dryRuns[2];
    qsizetype at[2];
    for (int lan = 0; lan < 2; ++lan) {
        dry[lan] = store(lan == 1);
        dryRuns[lan] = ForcedKill::dryRun(killedPosting(*dry[lan]), dry[lan]->root() + u"/dry.trace"_s);
        ASSERT_EQ(dryRuns[lan].exitCode, 0) << dryRuns[lan].err.toStdString();
        const faults::Candidates records =
            faults::slipRecords(dryRuns[lan].trace, faults::filesOf(*dry[lan]));
        ASSERT_EQ(records.size(), 1);
        at[lan] = records[0].index;
    }

    int sound = 0, doubled = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int lan = round % 2;
        const auto f = store(lan == 1);
        storetest::saveStock(storetest::stockNow(f->db()), f->dataDir() + u"/stock-before.txt"_s);
        const faults::KillPoint point =
            ForcedKill::pointAt(dryRuns[lan].trace, at[lan], true, dry[lan]->root(), f->root());
        const faults::TracedRun killed =
            ForcedKill::killAt(point, killedPosting(*f), f->root() + u"/killed.trace"_s);
        ASSERT_TRUE(ForcedKill::hit(killed, point)) << "not killed at " << point.text().toStdString();
        storetest::waitForKilledSessions(*f);
        ASSERT_GT(f->count(u"SlipFileSteps"_s), 0);

        faults::Stations both(*f);
        both.start(2, 1, 1, random.generate());
        ASSERT_TRUE(both.finish(120000));
        EXPECT_EQ(both.failures(), QString()) << both.failures().toStdString();

        const storetest::StoreCheck check =
            storetest::checkStore(f->db(), f->settings(), faults::checkInput(*f));
        EXPECT_TRUE(check.sound()) << check.summary().toStdString();
        sound += check.sound() ? 1 : 0;
        doubled += check.summary().contains(u"the daily report"_s) ? 1 : 0;
    }
    std::printf("%s: %d rounds of two programs of one station started with a killed slip's steps due: "
                "%d sound, the daily report not the slips' sums %d times\n",
                dry[0]->isPostgres() ? "postgres" : "sqlite", rounds, sound, doubled);
}

} // namespace
