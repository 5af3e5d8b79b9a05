#include <support/FileSizeLimit.h>
#include <support/PostingRun.h>
#include <support/StoreCheck.h>
#include <support/StoreFixture.h>

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Postings of 200 lines go on while the disk fills up (no file of the program may grow past a
// limit a little above the day's operation log, as when the disk is full; the SQLite database,
// larger than that, then takes no page more either): each posting is
// either posted with every file step done, or the user is told what failed. Then space is freed:
// the postings go on, and after the next start the store is whole: no torn log record, the daily
// report at its full size and holding every purchase, every slip in the log, the stock right.
TEST(FullDisk, EveryPostingIsWholeOrToldAndTheStoreIsWholeAfterSpaceIsFreed) {
    storetest::StoreFixture f;
    f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
    const QMap<QString, qint64> stockBefore = storetest::stockNow(f.db());
    std::vector<postingtest::Line> lines;
    const QString goods[] = {postingtest::Choco, postingtest::Chips, postingtest::Cells};
    for (int row = 0; row < 200; ++row)
        lines.push_back({goods[row % 3], 1 + row % 2, 100 + row % 5});

    constexpr int Postings = 30;
    int held = 0, told = 0, failed = 0, fileStepsLeft = 0;
    {
        storetest::PostingRun run(f);
        ASSERT_TRUE(run.start());
        // A few slips first, so that the log is the size of a working day's.
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(run.post(run.header(orders::Mode::Purchase),
                                 storetest::PostingRun::grid(orders::Mode::Purchase, lines, false))
                            .posted());
        const qint64 limit = qMax<qint64>(QFileInfo(run.log->path()).size(), 65536) + 30000;
        SCOPED_TRACE("limit " + std::to_string(limit));
        {
            const testsupport::FileSizeLimit full{rlim_t(limit)};
            for (int i = 0; i < Postings; ++i) {
                const orders::Mode mode = i % 3 == 2 ? orders::Mode::Order : orders::Mode::Purchase;
                const qsizetype shown = run.prompt.entries.size();
                const procura::PostSlipResult r =
                    run.post(run.header(mode), storetest::PostingRun::grid(mode, lines, false));
                const bool whole = r.posted() && r.logWritten && r.reportUpdated && r.counterWritten;
                if (whole) {
                    ++held;
                    continue;
                }
                failed += r.posted() ? 0 : 1;
                fileStepsLeft += r.posted() ? 1 : 0;
                const bool saidSo = !r.message.isEmpty() || run.prompt.entries.size() > shown;
                EXPECT_TRUE(saidSo) << "posting " << i << " left undone without a word";
                told += saidSo ? 1 : 0;
            }
        }
        EXPECT_GT(told, 0) << "the disk never filled up";
        // Space freed: the program goes on without a restart.
        const procura::PostSlipResult after =
            run.post(run.header(orders::Mode::Purchase),
                     storetest::PostingRun::grid(orders::Mode::Purchase, lines, false));
        EXPECT_TRUE(after.posted()) << after.message.toStdString()
                                    << run.prompt.texts().join(u" | "_s).toStdString();
    }
    storetest::PostingRun next(f); // the next start finishes what the full disk left undone
    ASSERT_TRUE(next.start()) << next.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(QFileInfo(f.dailyReportPath()).size(), 65536);
    storetest::CheckInput in;
    in.businessDay = f.businessDay().toString(u"yyyyMMdd"_s);
    in.stockBefore = stockBefore;
    const storetest::StoreCheck check = storetest::checkStore(f.db(), next.settings, in);
    EXPECT_TRUE(check.sound()) << check.summary().toStdString();
    std::printf(
        "%s: %d postings on a full disk: %d whole, %d refused with a message, %d posted with files left "
        "and told; after freeing: %s\n",
        f.isPostgres() ? "postgres" : "sqlite", Postings, held, failed, fileStepsLeft,
        qPrintable(check.summary()));
}

} // namespace
