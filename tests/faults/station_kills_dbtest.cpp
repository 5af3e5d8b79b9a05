#include "Stations.h"

#include <support/ServerSessions.h>
#include <support/StoreFixture.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Four stations post slips of up to 200 lines at once and one of them is killed (SIGKILL) at a
// random moment, holding the LAN lock, the write transaction or a file lock as it happens; the
// others go on and end normally. The next program start finishes what the killed one left undone,
// and then every slip is whole, in the log and in the daily report, the stock agrees and the
// slips the stations reported are all there. LAN mode in turn with and without.
// FAULTS_STATION_KILL_ROUNDS sets the rounds (scripts/faults runs more).
TEST(StationKills, TheOthersGoOnAndTheNextStartFinishesTheKilledOne) {
    const int rounds = faults::sizeFromEnv("FAULTS_STATION_KILL_ROUNDS", 4);
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    int killedMidRun = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool lan = round % 2 == 0;
        storetest::StoreFixture f;
        f.setVmpos(u"KIHON"_s, u"NetUse"_s, lan ? u"YES"_s : u"NO"_s);
        f.setProcura(u"OTHER"_s, u"VMStocking"_s, round % 4 < 2 ? u"NO"_s : u"YES"_s);
        storetest::saveStock(storetest::stockNow(f.db()), f.dataDir() + u"/stock-before.txt"_s);

        faults::Stations run(f);
        run.start(4, 4, 200, random.generate());
        const int victim = int(random.bounded(4));
        QThread::msleep(50 + random.bounded(lan ? 2000u : 300u));
        if (run.process(victim).state() != QProcess::NotRunning) {
            run.process(victim).kill();
            ++killedMidRun;
        }
        ASSERT_TRUE(run.finish(240000));
        for (int i = 0; i < run.size(); ++i)
            if (i != victim)
                EXPECT_EQ(run.process(i).exitCode(), 0)
                    << run.process(i).readAllStandardError().toStdString();

        storetest::waitForKilledSessions(f);
        int exitCode = -1;
        QStringList options;
        if (!lan)
            options << u"--shared-numbers"_s;
        const QString check = faults::Stations::checkByProgram(f, options, &exitCode);
        EXPECT_EQ(exitCode, 0) << check.toStdString();
        std::printf("%s round %d (%s): %s\n", f.isPostgres() ? "postgres" : "sqlite", round,
                    lan ? "lan" : "no lan", qPrintable(check));
    }
    EXPECT_GE(killedMidRun, rounds / 2) << "the stations ended before the kill too often";
}

} // namespace
