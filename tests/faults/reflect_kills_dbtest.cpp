#include "Stations.h"

#include <scanload/ImportFixture.h>

#include <support/PostingGoods.h>
#include <support/ProgramProcess.h>
#include <support/ServerSessions.h>
#include <support/StoreFixture.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A reflect of 400 staged lines (several slips of two suppliers) killed (SIGKILL) at a random
// point, then the next program start: every reflected slip is whole or not there at all, each in
// the log with all its line records, every number once, no file step left due. The first round
// runs to its end and measures the reflect; the others are killed within that time. LAN mode in
// turn with and without. FAULTS_REFLECT_KILL_ROUNDS sets the rounds (scripts/faults runs more).
TEST(ReflectKills, NoPartialSlipAndEveryReflectedSlipLoggedAfterTheNextStart) {
    const int rounds = faults::sizeFromEnv("FAULTS_REFLECT_KILL_ROUNDS", 4);
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    qint64 runMs = 0;
    int killed = 0, slips = 0, reflected = 0, due = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool lan = round % 2 == 1;
        storetest::StoreFixture f;
        f.setVmpos(u"KIHON"_s, u"NetUse"_s, lan ? u"YES"_s : u"NO"_s);
        storetest::saveStock(storetest::stockNow(f.db()), f.dataDir() + u"/stock-before.txt"_s);
        QProcess child;
        child.start(faults::Stations::program(),
                    {f.registryPath(), f.businessDay().toString(Qt::ISODate), u"reflect"_s, u"400"_s,
                     QString::number(random.generate())});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(storetest::waitForLine(child, "ready", 30000))
            << child.readAllStandardError().toStdString();
        QElapsedTimer t;
        t.start();
        bool killedNow = false;
        if (round == 0) {
            ASSERT_TRUE(child.waitForFinished(120000));
            ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
            runMs = qMax<qint64>(t.elapsed(), 1);
        } else if (!child.waitForFinished(int(random.bounded(quint32(runMs + 1))))) {
            child.kill();
            ASSERT_TRUE(child.waitForFinished(10000));
            killedNow = true;
            ++killed;
        } else {
            EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        }
        storetest::waitForKilledSessions(f);
        slips += int(f.db().scalar(u"SELECT COUNT(DISTINCT 発注番号) FROM Hattyu"_s).toLongLong());
        reflected += killedNow ? 0 : 1;
        due += f.count(u"SlipFileSteps"_s) > 0 ? 1 : 0; // killed between a commit and its log records

        int exitCode = -1;
        const QString check = faults::Stations::checkByProgram(f, {}, &exitCode);
        EXPECT_EQ(exitCode, 0) << check.toStdString();
        std::printf("%s round %d (%s): %s\n", f.isPostgres() ? "postgres" : "sqlite", round,
                    lan ? "lan" : "no lan", qPrintable(check));
    }
    std::printf(
        "%d reflects of 400 lines: %d killed, %d ended whole, %d slips in all, %d left file steps due, "
        "a whole run %lld ms\n",
        rounds, killed, reflected, slips, due, runMs);
    if (rounds > 3)
        EXPECT_GE(killed, (rounds - 1) / 2) << "the reflect ended before the kill too often";
}

// The station reflects a handheld file as the window does after an import: the goods' suppliers
// from the master, one slip per supplier, each listed whole and found so by the check.
TEST(ReflectKills, AHandheldFileIsImportedAndReflectedWhole) {
    storetest::StoreFixture f;
    const QString path = f.root() + u"/handheld.DAT"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 30; ++i) {
        const QString code = i % 3 == 0   ? postingtest::Cells
                             : i % 3 == 1 ? postingtest::Choco
                                          : postingtest::Chips;
        file.write(scanloadtest::record28(code, QString::number(1 + i % 4), u"100"_s) + "\r\n");
    }
    file.close();
    QProcess child;
    child.start(faults::Stations::program(),
                {f.registryPath(), f.businessDay().toString(Qt::ISODate), u"reflect"_s, path});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    EXPECT_TRUE(child.readAllStandardOutput().contains("reflected 2 slips, 3 lines"));
    int exitCode = -1;
    const QString check = faults::Stations::checkByProgram(f, {}, &exitCode);
    EXPECT_EQ(exitCode, 0) << check.toStdString();
    EXPECT_TRUE(check.startsWith(u"2 slips, 3 rows, 2 logged, 2 reported"_s)) << check.toStdString();
}

} // namespace
