// The start of the import program: one copy per machine, the business day and the daily report.
#include <scanload/StartUp.h>

#include <support/StoreFixture.h>
#include <support/WindowServices.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using scanload::StartUp;

namespace {

// Runs the start of the import program against a store fixture and a recording prompt. Each call
// of settle builds a new StartUp from the fixture's services, so a test first changes files or
// settings and then checks the outcome, the texts shown and, in some cases, the EXH folder. The
// last test needs no store and claims one instance name through two objects.
struct Start : storetest::WindowServices {
    storetest::StoreFixture fx;

    StartUp::Outcome settle() {
        StartUp s(buildServices(fx, core::Program::Scanload));
        return s.settle();
    }
};

TEST(ScanloadStartUp, ReadyMakesTheResultFolderAndShowsTheNotice) {
    Start s;
    EXPECT_EQ(s.settle(), StartUp::Outcome::Ready);
    EXPECT_TRUE(QDir(s.fx.installDir() + u"/EXH"_s).exists());
    EXPECT_EQ(s.prompt.texts(), QStringList{StartUp::registerNotice()});
}

TEST(ScanloadStartUp, MissingDailyReportRefuses) {
    Start s;
    ASSERT_TRUE(QFile::remove(s.fx.dailyReportPath()));
    EXPECT_EQ(s.settle(), StartUp::Outcome::Refused);
    EXPECT_EQ(s.prompt.texts(), QStringList{core::BusinessDay::missingReportText()});
    // A refused start must leave no result folder behind, so the report has to be checked before
    // the folder is made.
    EXPECT_FALSE(QDir(s.fx.installDir() + u"/EXH"_s).exists());
}

TEST(ScanloadStartUp, RegisterNotMovedOnAfterTheIntermediateCloseRefuses) {
    Start s;
    s.fx.setVmpos(u"KIHON"_s, u"KoshinTimeUse"_s, u"YES"_s);
    s.fx.setVmpos(u"KIHON"_s, u"KoshinTime"_s, u"9"_s); // 10:00 is past it; BusinessDay is still today
    EXPECT_EQ(s.settle(), StartUp::Outcome::Refused);
    EXPECT_EQ(s.prompt.texts(), QStringList{core::BusinessDay::missingReportText()});
}

TEST(ScanloadStartUp, SecondCopySaysItIsRunning) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    plat::SingleInstance first(QString::fromUtf16(scanload::InstanceName));
    plat::RecordingPrompt prompt;
    ASSERT_TRUE(scanload::claimInstance(first, prompt));
    EXPECT_TRUE(prompt.entries.isEmpty());
    // The first object is still alive here and holds the name, which is why the second claim
    // fails.
    plat::SingleInstance second(QString::fromUtf16(scanload::InstanceName));
    EXPECT_FALSE(scanload::claimInstance(second, prompt));
    EXPECT_EQ(prompt.texts(), QStringList{u"すでにプログラムが起動しています。"_s});
}

} // namespace
