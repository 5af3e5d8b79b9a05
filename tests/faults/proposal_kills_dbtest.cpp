// The order proposals' F10 killed (SIGKILL, forced by strace) between two durable steps: at the
// staging transaction's commit, and after it before the result list is written. Whatever the kill
// left, the store holds the proposal whole or not at all, and the proposals run again stage only
// what is still short: each line once.
#include "ForcedKill.h"
#include "KillWindows.h"
#include "Stations.h"

#include <scanload/StagingTable.h>

#include <support/ServerSessions.h>
#include <support/StoreFixture.h>

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;
using faults::Candidates;
using faults::ForcedKill;
using faults::Syscall;
using faults::SyscallTrace;

namespace {

// Supplier 1's goods: 100000000001 sells 12 a week (10 in stock, cases of 12), 100000000002 one a
// day (none in stock): proposals of 12 and 10.
const std::map<QString, qint64> Proposal{{u"100000000001"_s, 12}, {u"100000000002"_s, 10}};

std::unique_ptr<storetest::StoreFixture> store() {
    auto f = std::make_unique<storetest::StoreFixture>();
    QStringList a, b;
    for (int n = 1; n <= 8; ++n) {
        a << u"販売数%1週 = 12"_s.arg(n);
        b << u"販売数%1週 = %2"_s.arg(n).arg(n == 4 ? 4 : 7);
    }
    f->db().exec(u"UPDATE GoodsSub SET "_s + a.join(u", "_s) + u" WHERE 商品コード = '100000000001'"_s);
    f->db().exec(u"UPDATE GoodsSub SET "_s + b.join(u", "_s) + u" WHERE 商品コード = '100000000002'"_s);
    return f;
}

QStringList stationArgs(const storetest::StoreFixture& f) {
    return {f.registryPath(), f.businessDay().toString(Qt::ISODate), u"propose"_s, u"1"_s};
}

std::map<QString, qint64> staged(storetest::StoreFixture& f) {
    std::map<QString, qint64> out;
    scanload::StagingTable t(f.db());
    if (t.exists())
        for (const scanload::StagedRow& r : t.rows())
            out[r.goodsCode] += r.quantity;
    return out;
}

struct Window {
    QString name;
    std::function<Candidates(const SyscallTrace&, const faults::Files&)> candidates;
    bool mayBeLost; // killed in the commit: the proposal may be staged or not
};

// The staging transaction's commit: SQLite's last sync of its -wal file, PostgreSQL's send of the
// last COMMIT and the read of its answer.
Candidates stagingCommit(const SyscallTrace& t, const faults::Files& files) {
    const qsizetype end = t.calls().size();
    if (!files.postgres) {
        const qsizetype sync =
            t.findBack([](const Syscall& c) { return faults::isSync(c) && c.path.endsWith(u"-wal"_s); }, end);
        return sync > faults::readyAt(t) ? Candidates{{sync, true}} : Candidates{};
    }
    const qsizetype commit = t.findBack(
        [](const Syscall& c) { return c.name == u"sendto"_s && c.data.contains(u"COMMIT"_s); }, end);
    if (commit <= faults::readyAt(t))
        return {};
    Candidates out{{commit, false}};
    if (const qsizetype answer = t.find([](const Syscall& c) { return c.name == u"recvfrom"_s; }, commit + 1);
        answer >= 0)
        out << faults::Candidate{answer, false, u"sendto"_s};
    return out;
}

// After the commit: the first write of the result list.
Candidates resultList(const SyscallTrace& t, const faults::Files&) {
    const qsizetype w =
        t.find([](const Syscall& c) { return c.name.contains(u"write"_s) && c.path.contains(u"/EXH/"_s); },
               faults::readyAt(t));
    return w >= 0 ? Candidates{{w, true}} : Candidates{};
}

TEST(ProposalKills, EachLineStagedOnceWhateverTheKillLeft) {
    if (const QString why = ForcedKill::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const Window windows[] = {
        {u"at the staging commit"_s, stagingCommit, true},
        {u"committed, the result list not written"_s, resultList, false},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name.toStdString());
        auto dry = store();
        const faults::TracedRun d = ForcedKill::dryRun(stationArgs(*dry), dry->root() + u"/dry.trace"_s);
        ASSERT_EQ(d.exitCode, 0) << d.err.constData();
        ASSERT_EQ(staged(*dry), Proposal);
        const Candidates picks = w.candidates(d.trace, faults::filesOf(*dry));
        ASSERT_FALSE(picks.isEmpty());
        for (const faults::Candidate& pick : picks) {
            auto f = store();
            const faults::KillPoint point =
                ForcedKill::pointAt(d.trace, pick.index, pick.onPath, dry->root(), f->root(), pick.anchor);
            const faults::TracedRun k =
                ForcedKill::killAt(point, stationArgs(*f), f->root() + u"/kill.trace"_s);
            ASSERT_TRUE(ForcedKill::hit(k, point)) << point.text().toStdString();
            storetest::waitForKilledSessions(*f);
            // Whole or not at all; after the commit, whole.
            const std::map<QString, qint64> left = staged(*f);
            if (w.mayBeLost)
                EXPECT_TRUE(left.empty() || left == Proposal);
            else
                EXPECT_EQ(left, Proposal);
            // The proposals run again stage what is still short, and only that.
            QProcess again;
            again.start(faults::Stations::program(), stationArgs(*f));
            ASSERT_TRUE(again.waitForFinished(60000));
            EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().constData();
            EXPECT_EQ(staged(*f), Proposal);
        }
    }
}

} // namespace
