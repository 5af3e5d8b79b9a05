#include <scanload/ReflectFixture.h>

#include <scanload/StagingTable.h>

#include <support/FileSizeLimit.h>
#include <support/PostingGoods.h>
#include <support/PostingRun.h>
#include <support/StoreCheck.h>

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::StringLiterals;
using Status = scanload::ReflectOutcome::Status;

namespace {

// A reflect of 1,200 staged lines (six slips of 200) while the disk fills up: no file of the
// program may grow past a limit a little above the day's operation log (the SQLite database, larger
// than that, then takes no page more either). The reflect stops with a
// message saying so, or ends with every slip written; then space is freed, the next start finishes
// what was left undone and the store is whole: no torn log record, every slip of Hattyu in the log
// with all its lines, no file step due. A reflect of new lines then goes through.
TEST(FullDisk, AReflectStopsWithAMessageAndTheStoreIsWholeAfterSpaceIsFreed) {
    scanloadtest::ReflectFixture f;
    for (int price = 1; price <= 1200; ++price)
        f.stage(1, price % 2 ? postingtest::Choco : postingtest::Chips, 1, price);
    f.open();
    // Room for two slips' log records: the third one finds the disk full.
    const qint64 limit = QFileInfo(f.log->path()).size() + 30000;
    SCOPED_TRACE("limit " + std::to_string(limit));
    scanload::ReflectOutcome full;
    {
        const testsupport::FileSizeLimit limited{rlim_t(limit)};
        full = f.run();
    }
    const QString shown = f.prompt.texts().join(u" | "_s);
    const qint64 slipsFull = f.fx.db().scalar(u"SELECT COUNT(DISTINCT 発注番号) FROM Hattyu"_s).toLongLong();
    const qint64 due = f.fx.count(u"SlipFileSteps"_s);
    // Either the reflect stopped, or its slips were written with their log records left due.
    EXPECT_TRUE(full.status != Status::Done || due > 0) << "the disk never filled up";
    EXPECT_TRUE(full.status == Status::Done || !full.message.isEmpty());
    EXPECT_FALSE(shown.isEmpty()) << "the disk filled up without a word";

    storetest::PostingRun next(f.fx); // the next start finishes what the full disk left undone
    ASSERT_TRUE(next.start()) << next.prompt.texts().join(u" | "_s).toStdString();
    storetest::CheckInput in;
    in.businessDay = f.fx.businessDay().toString(u"yyyyMMdd"_s);
    const storetest::StoreCheck check = storetest::checkStore(f.fx.db(), next.settings, in);
    EXPECT_TRUE(check.sound()) << check.summary().toStdString();

    // Space freed: new lines are reflected.
    scanload::StagingTable(f.fx.db()).clear();
    scanload::Reflect::forgetMark(*f.settings);
    for (int price = 1; price <= 10; ++price)
        f.stage(2, postingtest::Cells, 2, price);
    const scanload::ReflectOutcome after = f.run();
    EXPECT_EQ(after.status, Status::Done) << after.message.toStdString();
    EXPECT_EQ(after.lines, 10);
    const storetest::StoreCheck afterCheck = storetest::checkStore(f.fx.db(), next.settings, in);
    EXPECT_TRUE(afterCheck.sound()) << afterCheck.summary().toStdString();
    std::printf("%s: reflect of 1200 lines on a full disk: %lld of 6 slips written, %lld with file steps "
                "due, told \"%s\"; after freeing: %s\n",
                f.fx.isPostgres() ? "postgres" : "sqlite", slipsFull, due, qPrintable(shown),
                qPrintable(afterCheck.summary()));
}

} // namespace
