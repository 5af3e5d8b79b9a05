#include "ForcedKill.h"
#include "KillWindows.h"
#include "StagedLines.h"
#include "Stations.h"

#include <support/ServerSessions.h>
#include <support/StoreFixture.h>

#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using faults::Candidate;
using faults::Candidates;
using faults::Files;
using faults::ForcedKill;
using faults::KillPoint;
using faults::Syscall;
using faults::SyscallTrace;

namespace {

constexpr int PostSlips = 3; // a purchase, an order and a return, in an order the seed turns
constexpr int PostLines = 12;
constexpr int ReflectLines = 400; // slips of 200, 67 and 133 lines (FAX supplier, then EOS supplier)
constexpr int ReflectSlips = 3;

using faults::commits;
using faults::filesOf;
using faults::slipRecords;
using faults::storeWritesAfter;
using faults::syncsOf;
using faults::writesOf;

// Only the k-th candidate (1-based), for the windows of one slip of a reflect.
Candidates only(const Candidates& all, int k) {
    return all.size() >= k ? Candidates{all[k - 1]} : Candidates{};
}

enum class Lan { Off, On, Alternating };
enum class Run { Post, Reflect };

struct Window {
    QString name;
    Run run;
    Lan lan;
    std::function<Candidates(const SyscallTrace&, const Files&)> candidates;
    bool commitMayBeLost = false; // killed in the commit: the slip may be whole or not there at all
    bool committed = false;       // killed after a commit, before the slip's records were written
};

std::vector<Window> windows() {
    std::vector<Window> all = {
        {u"daily report step begun, not written"_s, Run::Post, Lan::Alternating,
         [](const SyscallTrace& t, const Files& f) { return writesOf(t, f.shopReport); }},
        {u"daily report written, not synced"_s, Run::Post, Lan::Alternating,
         [](const SyscallTrace& t, const Files& f) { return syncsOf(t, f.shopReport); }},
        {u"daily report synced, its step not ended"_s, Run::Post, Lan::Alternating,
         [](const SyscallTrace& t, const Files& f) {
             return storeWritesAfter(t, f, syncsOf(t, f.shopReport));
         }},
        {u"station copy step begun, not written"_s, Run::Post, Lan::On,
         [](const SyscallTrace& t, const Files& f) { return writesOf(t, f.stationReport); }},
        {u"station copy written, not synced"_s, Run::Post, Lan::On,
         [](const SyscallTrace& t, const Files& f) { return syncsOf(t, f.stationReport); }},
        {u"station copy synced, its step not ended"_s, Run::Post, Lan::On,
         [](const SyscallTrace& t, const Files& f) {
             return storeWritesAfter(t, f, syncsOf(t, f.stationReport));
         }},
        {u"posting at its commit"_s, Run::Post, Lan::Alternating,
         [](const SyscallTrace& t, const Files& f) { return commits(t, f); }, true},
        {u"posting committed, no file written"_s, Run::Post, Lan::Alternating,
         [](const SyscallTrace& t, const Files& f) { return slipRecords(t, f); }, false, true},
    };
    for (int k = 1; k <= ReflectSlips; ++k) {
        all.push_back({u"reflect at the commit of slip %1"_s.arg(k), Run::Reflect, Lan::Alternating,
                       [k](const SyscallTrace& t, const Files& f) { return commits(t, f, k); }, true});
        all.push_back(
            {u"reflect slip %1 committed, its files not written"_s.arg(k), Run::Reflect, Lan::Alternating,
             [k](const SyscallTrace& t, const Files& f) { return only(slipRecords(t, f), k); }, false, true});
    }
    return all;
}

std::unique_ptr<storetest::StoreFixture> store(bool lan) {
    auto f = std::make_unique<storetest::StoreFixture>();
    f->setVmpos(u"KIHON"_s, u"NetUse"_s, lan ? u"YES"_s : u"NO"_s);
    f->setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
    return f;
}

QStringList stationArgs(const storetest::StoreFixture& f, Run run, quint32 seed) {
    QStringList args{f.registryPath(), f.businessDay().toString(Qt::ISODate)};
    if (run == Run::Post)
        args << u"post"_s << QString::number(PostSlips) << QString::number(PostLines);
    else
        args << u"reflect"_s << QString::number(ReflectLines);
    return args << QString::number(seed);
}

struct Figures {
    int kills = 0, missed = 0, due = 0, slipKept = 0, slipGone = 0, sound = 0;
    int restOrdered = 0; // a reflect: the reflect again ordered what was left, and the store was sound
};

// What a killed run left, and the next start: the store check, and for a reflect the reflect
// once more, which orders the staged lines the killed one did not.
void afterKill(const Window& w, storetest::StoreFixture& dry, const faults::TracedRun& d,
               const Candidate& pick, const KillPoint& point, storetest::StoreFixture& f, Figures& fig) {
    ++fig.kills;
    storetest::waitForKilledSessions(f);
    // What the kill left shows it came into the window: the slips whose records the dry run
    // had written by then are in the store, the slip of a commit window too (or, killed in the
    // commit, perhaps not), and the slip in the window has its file steps due.
    const Files dryFiles = filesOf(dry);
    const qint64 logged =
        std::count_if(d.trace.calls().begin(), d.trace.calls().begin() + pick.index,
                      [&](const Syscall& c) { return c.path == dryFiles.log && c.data.startsWith(u"$$"_s); });
    const qint64 slips = f.db().scalar(u"SELECT COUNT(DISTINCT 発注番号) FROM Hattyu"_s).toLongLong();
    const bool due = f.count(u"SlipFileSteps"_s) > 0;
    fig.due += due ? 1 : 0;
    if (w.commitMayBeLost) {
        EXPECT_TRUE(slips == logged + 1 ? due : slips == logged)
            << slips << " slips after the kill at " << point.text().toStdString();
        (slips > logged ? fig.slipKept : fig.slipGone) += 1;
    } else {
        EXPECT_EQ(slips, logged + (w.committed ? 1 : 0)) << "killed at " << point.text().toStdString();
        EXPECT_TRUE(due) << "killed at " << point.text().toStdString();
    }

    int exitCode = -1;
    QString check = faults::Stations::checkByProgram(f, {}, &exitCode);
    EXPECT_EQ(exitCode, 0) << "killed at " << point.text().toStdString() << ": " << check.toStdString();
    fig.sound += exitCode == 0 ? 1 : 0;
    if (w.run == Run::Reflect) {
        QProcess again;
        again.start(faults::Stations::program(),
                    {f.registryPath(), f.businessDay().toString(Qt::ISODate), u"reflect"_s, u"staged"_s});
        EXPECT_TRUE(again.waitForFinished(120000));
        EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
        check = faults::Stations::checkByProgram(f, {}, &exitCode);
        EXPECT_EQ(exitCode, 0) << "after the reflect again: " << check.toStdString();
        const faults::StagedOrders o = faults::stagedOrders(f.db(), f.businessDay().toString(u"yyyyMMdd"_s));
        EXPECT_EQ(o.orderLines, o.stagedLines) << "killed at " << point.text().toStdString();
        EXPECT_EQ(o.orderedQuantity, o.stagedQuantity);
        fig.restOrdered +=
            exitCode == 0 && o.orderLines == o.stagedLines && o.orderedQuantity == o.stagedQuantity ? 1 : 0;
    }
}

// One forced kill into the window: a dry run on one fresh store lists the calls, the same command
// on a second fresh store is killed at the chosen one. A run whose kill came elsewhere (a call
// counted differently this time) is made again on a fresh store, and after a few misses the dry
// run too.
void killInto(const Window& w, int round, quint32 seed, Figures& fig) {
    const bool lan = w.lan == Lan::On || (w.lan == Lan::Alternating && round % 2 == 1);
    // With no other connection open, the next SQLite connection reads back a commit whose -wal
    // frames were written before the kill; with this test's connection open it does not. Both in
    // turn; the dry run is made the same way, as SQLite syncs a -wal file it starts anew once more.
    const bool alone = (round / 2) % 2 == 0;
    for (int dryRuns = 0; dryRuns < 3; ++dryRuns) {
        const auto dry = store(lan);
        if (alone)
            dry->db().close();
        const faults::TracedRun d =
            ForcedKill::dryRun(stationArgs(*dry, w.run, seed), dry->root() + u"/dry.trace"_s);
        if (alone)
            dry->db().open();
        ASSERT_EQ(d.exitCode, 0) << d.err.toStdString();
        const Candidates found = w.candidates(d.trace, filesOf(*dry));
        ASSERT_FALSE(found.isEmpty()) << "no call of the dry run opens the window";
        // Every candidate in turn, each with LAN mode on and off and with the connection open and not.
        const Candidate pick = found[(round + round / 4) % found.size()];
        for (int kills = 0; kills < 4; ++kills) {
            const auto f = store(lan);
            storetest::saveStock(storetest::stockNow(f->db()), f->dataDir() + u"/stock-before.txt"_s);
            const KillPoint point =
                ForcedKill::pointAt(d.trace, pick.index, pick.onPath, dry->root(), f->root(), pick.anchor);
            if (alone)
                f->db().close();
            const faults::TracedRun k =
                ForcedKill::killAt(point, stationArgs(*f, w.run, seed), f->root() + u"/killed.trace"_s);
            if (alone)
                f->db().open();
            if (ForcedKill::hit(k, point)) {
                afterKill(w, *dry, d, pick, point, *f, fig);
                return;
            }
            ++fig.missed;
            std::printf("missed %s: exit %d, %s\n", qPrintable(point.text()), k.exitCode,
                        k.trace.calls().isEmpty()
                            ? "no calls"
                            : qPrintable(k.trace.calls().last().name + u" "_s + k.trace.calls().last().path));
        }
    }
    ADD_FAILURE() << w.name.toStdString() << ": twelve runs were not killed at the call chosen";
}

// Every window between two durable steps of a posting and of a reflect, a kill forced into it
// (SIGKILL on entering the chosen system call, by strace) and then the next start: the store check
// holds (each slip whole and once in Hattyu and in the log, the daily report and the station's copy
// exactly the slips' sums, no file step left due), and after a killed reflect the reflect run again
// orders the staged lines the killed one had not, so that each is ordered once. The kills per window
// come from FAULTS_FORCED_KILLS (scripts/faults runs more); each round takes its own seed.
TEST(ForcedKills, EveryWindowBetweenTwoDurableStepsHoldsAfterTheNextStart) {
    if (const QString why = ForcedKill::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const int kills = faults::sizeFromEnv("FAULTS_FORCED_KILLS", 2);
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    const bool postgres = storetest::StoreFixture().isPostgres();
    for (const Window& w : windows()) {
        SCOPED_TRACE(w.name.toStdString());
        Figures fig;
        for (int round = 0; round < kills; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            killInto(w, round, random.generate(), fig);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        std::printf(
            "%s forced kills, %s: %d killed at the call (%d runs missed it), %d left steps due%s; "
            "after the next start %d of %d sound%s\n",
            postgres ? "postgres" : "sqlite", qPrintable(w.name), fig.kills, fig.missed, fig.due,
            w.commitMayBeLost
                ? qPrintable(u", slip kept %1, slip not there %2"_s.arg(fig.slipKept).arg(fig.slipGone))
                : "",
            fig.sound, fig.kills,
            w.run == Run::Reflect
                ? qPrintable(
                      u"; the reflect again ordered exactly the rest and left the store sound %1 times"_s.arg(
                          fig.restOrdered))
                : "");
    }
}

} // namespace
