#include "ForcedKill.h"
#include "KillWindows.h"
#include "StagedLines.h"
#include "Stations.h"

#include <support/ProgramProcess.h>
#include <support/StoreFixture.h>

#include <scanload/Reflect.h>

#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Two reflects of the same staged lines started at the same moment on one store, as two stations'
// F10 ("reflect staged": the user answers No when asked to order lines already reflected). Without
// the LAN lock their slips interleave (the first is held up after each commit, so that the other's
// turn comes between its slips); with it one runs after the other.
// Each staged line is ordered exactly once: the reflected order rows are the staged lines, the
// store check holds (every slip whole, logged once, each staged line marked by the slip that holds
// it). FAULTS_REFLECT_TWICE_ROUNDS sets the rounds per engine (scripts/faults runs more), LAN mode
// in turn. (A reflect killed after each of its slips and run again: ForcedKills.)
TEST(ReflectTwice, TwoReflectsOfTheSameStagedLinesOrderEachLineOnce) {
    constexpr int Lines = 400;
    const int rounds = faults::sizeFromEnv("FAULTS_REFLECT_TWICE_ROUNDS", 3);
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    const bool slowed = faults::ForcedKill::unavailable().isEmpty();
    int sound = 0, interleaved = 0, slipsInAll = 0;
    bool postgres = false;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool lan = round % 2 == 1;
        storetest::StoreFixture f;
        postgres = f.isPostgres();
        f.setVmpos(u"KIHON"_s, u"NetUse"_s, lan ? u"YES"_s : u"NO"_s);
        const quint32 roundSeed = random.generate();
        faults::stageLines(f.db(), faults::readStoreRecords(f.db(), f.settings(), roundSeed), Lines,
                           roundSeed, f.businessDay(), scanload::Reflect::SlipLines,
                           scanload::Reflect::SlipLines);

        // The first one pauses after each slip's commit, in its log write, so that the other, started
        // once the first is under way, gets in between its slips (where strace can slow it).
        const QStringList args{f.registryPath(), f.businessDay().toString(Qt::ISODate), u"reflect"_s,
                               u"staged"_s};
        QProcess runs[2];
        if (slowed)
            faults::ForcedKill::startSlowed(runs[0], args, faults::filesOf(f).log, 150);
        else
            runs[0].start(faults::Stations::program(), args);
        ASSERT_TRUE(storetest::waitForLine(runs[0], "ready", 30000))
            << runs[0].readAllStandardError().toStdString();
        runs[1].start(faults::Stations::program(), args);
        int made[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(runs[i].waitForFinished(180000));
            EXPECT_EQ(runs[i].exitCode(), 0) << runs[i].readAllStandardError().toStdString();
            const QByteArray out = runs[i].readAllStandardOutput();
            const qsizetype at = out.indexOf("reflected ");
            made[i] = at < 0 ? 0 : out.mid(at + 10).split(' ').value(0).toInt();
        }
        interleaved += made[0] > 0 && made[1] > 0 ? 1 : 0;
        slipsInAll += made[0] + made[1];

        const faults::StagedOrders o = faults::stagedOrders(f.db(), f.businessDay().toString(u"yyyyMMdd"_s));
        EXPECT_EQ(o.orderLines, o.stagedLines);
        EXPECT_EQ(o.orderedQuantity, o.stagedQuantity);
        int exitCode = -1;
        const QString check = faults::Stations::checkByProgram(f, {}, &exitCode);
        EXPECT_EQ(exitCode, 0) << check.toStdString();
        sound +=
            exitCode == 0 && o.orderLines == o.stagedLines && o.orderedQuantity == o.stagedQuantity ? 1 : 0;
    }
    std::printf(
        "%s: %d rounds of two reflects of %d staged lines at once: %d slips in all, both made slips in "
        "%d rounds; each line ordered once and the store sound in %d rounds\n",
        postgres ? "postgres" : "sqlite", rounds, Lines, slipsInAll, interleaved, sound);
}

} // namespace
