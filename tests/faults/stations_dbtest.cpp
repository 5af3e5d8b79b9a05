#include "Stations.h"

#include <support/StoreFixture.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct StationCase {
    const char* name;
    bool lan;         // NetUse: the LAN lock puts the stations' postings one after another
    QString stocking; // VMStocking: the serial from the operation log (YES) or the counter file (NO)
};

class Stations : public ::testing::TestWithParam<StationCase> {};

// Several stations post at once on one store (shared data folder): every slip is whole, no
// processing number is taken twice, every reported slip is in the store, the log holds every slip,
// the daily report holds every purchase and the stock every purchased piece. With the LAN lock the
// slip numbers are unique and their serials follow one another; without it colliding numbers are
// what the design allows, and they are counted.
TEST_P(Stations, PostAtOnceAndLoseNothing) {
    const StationCase& c = GetParam();
    const int stations = faults::sizeFromEnv("FAULTS_STATIONS", 4);
    const int slips = faults::sizeFromEnv("FAULTS_SLIPS", 5);
    const int lines = faults::sizeFromEnv("FAULTS_LINES", 30);
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));

    storetest::StoreFixture f;
    f.setVmpos(u"KIHON"_s, u"NetUse"_s, c.lan ? u"YES"_s : u"NO"_s);
    f.setProcura(u"OTHER"_s, u"VMStocking"_s, c.stocking);
    storetest::saveStock(storetest::stockNow(f.db()), f.dataDir() + u"/stock-before.txt"_s);

    QElapsedTimer t;
    t.start();
    faults::Stations run(f);
    run.start(stations, slips, lines, seed);
    ASSERT_TRUE(run.finish(240000)) << "the stations did not end";
    EXPECT_EQ(run.failures(), QString()) << run.failures().toStdString();
    const qint64 ms = t.elapsed();

    storetest::CheckInput in = faults::checkInput(f);
    in.uniqueSlipNumbers = c.lan;
    const storetest::StoreCheck check = storetest::checkStore(f.db(), f.settings(), in);
    EXPECT_TRUE(check.sound()) << check.summary().toStdString();
    EXPECT_EQ(check.reported, stations * slips);
    EXPECT_EQ(check.loggedSlips, stations * slips);
    if (c.lan) {
        EXPECT_EQ(check.slips, stations * slips);
        EXPECT_EQ(check.serialGaps, 0);
    }
    // The same check as a program run of its own agrees.
    int exitCode = -1;
    const QString byProgram = faults::Stations::checkByProgram(
        f, c.lan ? QStringList{} : QStringList{u"--shared-numbers"_s}, &exitCode);
    EXPECT_EQ(exitCode, 0) << byProgram.toStdString();
    std::printf("%s %s: %d stations x %d slips of 1-%d lines in %lld ms: %s\n",
                f.isPostgres() ? "postgres" : "sqlite", c.name, stations, slips, lines, ms,
                qPrintable(check.summary()));
}

INSTANTIATE_TEST_SUITE_P(Modes, Stations,
                         ::testing::Values(StationCase{"lan", true, u"NO"_s},
                                           StationCase{"lan_logserial", true, u"YES"_s},
                                           StationCase{"nolan", false, u"NO"_s},
                                           StationCase{"nolan_logserial", false, u"YES"_s}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
