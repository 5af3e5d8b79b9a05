// The Formprint program itself, on a fixture installation.
#include <support/ProgramProcess.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Several copies may run at once: the second is not turned away.
TEST(FormprintProgram, StartsWithoutArgumentsAndTwoCopiesRunSideBySide) {
    storetest::StoreFixture fx;
    QTemporaryDir runtime;
    QProcess first, second;
    storetest::setUpProgram(first, fx, runtime.path(), QString::fromUtf8(FORMPRINT_PROGRAM));
    storetest::setUpProgram(second, fx, runtime.path(), QString::fromUtf8(FORMPRINT_PROGRAM));
    first.start();
    second.start();
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(second.waitForStarted());
    EXPECT_FALSE(first.waitForFinished(1500)) << first.readAllStandardError().toStdString();
    EXPECT_EQ(second.state(), QProcess::Running) << second.readAllStandardError().toStdString();
    first.kill();
    second.kill();
    first.waitForFinished();
    second.waitForFinished();
}
