#include <support/PostingRun.h>
#include <support/StoreCheck.h>
#include <support/StoreFixture.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// LAN mode with the station's copy of the daily report unusable (a file of 100 bytes, which is
// never written): twenty purchases and returns posted one after the other. The shop's report takes
// each slip exactly once however often the copy's step is tried again, the copy stays as it was,
// and the user is told once per slip, while that slip is posted, that its daily report step failed.
TEST(StationCopy, AnUnusableCopyLeavesTheShopReportExactAndIsToldOncePerSlip) {
    constexpr int Slips = 20;
    storetest::StoreFixture f;
    f.setVmpos(u"KIHON"_s, u"NetUse"_s, u"YES"_s);
    f.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
    const core::Settings settings = f.settings();
    const QString day = f.businessDay().toString(u"yyyyMMdd"_s);
    const QString copy = settings.inst.stationReport(day, settings.shopCode, settings.station);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
    {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, '\x5a'));
    }

    storetest::PostingRun run(f);
    ASSERT_TRUE(run.start()) << run.prompt.texts().join(u" | "_s).toStdString();
    QStringList slips;
    QList<qsizetype> firstError; // the prompt's first entry of each posting
    const QString goods[] = {postingtest::Choco, postingtest::Chips, postingtest::Cells};
    for (int i = 0; i < Slips; ++i) {
        const orders::Mode mode = i % 4 == 3 ? orders::Mode::Return : orders::Mode::Purchase;
        std::vector<postingtest::Line> lines;
        for (int row = 0; row <= i % 3; ++row)
            lines.push_back({goods[(i + row) % 3], 1 + (i + row) % 4, 100 + i});
        firstError << run.prompt.entries.size();
        const procura::PostSlipResult r =
            run.post(run.header(mode), storetest::PostingRun::grid(mode, lines, run.settings.stocking()));
        ASSERT_TRUE(r.posted()) << r.message.toStdString();
        slips << r.slipNumber;
    }
    firstError << run.prompt.entries.size();

    // Each slip is named in one error box, shown while it was posted, about the daily report.
    for (int i = 0; i < Slips; ++i) {
        SCOPED_TRACE(slips[i].toStdString());
        int told = 0, toldThen = 0;
        for (qsizetype e = 0; e < run.prompt.entries.size(); ++e) {
            const plat::RecordingPrompt::Entry& entry = run.prompt.entries[e];
            if (entry.kind != u"error"_s || !entry.text.contains(slips[i]))
                continue;
            ++told;
            if (e >= firstError[i] && e < firstError[i + 1] && entry.text.contains(u"日報"_s))
                ++toldThen;
        }
        EXPECT_EQ(told, 1);
        EXPECT_EQ(toldThen, 1);
    }

    const std::optional<storetest::ReportTotals> shop = storetest::reportTotals(f.dailyReportPath());
    ASSERT_TRUE(shop.has_value());
    const storetest::ReportTotals want = storetest::postedTotals(f.db(), day);
    EXPECT_EQ(want.postings, Slips);
    EXPECT_EQ(shop->text().toStdString(), want.text().toStdString());
    EXPECT_EQ(storetest::fileBytes(copy), QByteArray(100, '\x5a'));
    std::printf("%s: %d slips with the station copy unusable: shop report %s, the slips make %s\n",
                f.isPostgres() ? "postgres" : "sqlite", Slips, qPrintable(shop->text()),
                qPrintable(want.text()));
}

} // namespace
