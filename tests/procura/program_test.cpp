// The Procura program itself: only one copy runs on a machine.
#include <support/ProgramProcess.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The program on the fixture's installation; the single-instance lock lives in runtimeDir.
void setUp(QProcess& p, const storetest::StoreFixture& fx, const QString& runtimeDir) {
    storetest::setUpProgram(p, fx, runtimeDir, QString::fromUtf8(PROCURA_PROGRAM));
}

} // namespace

TEST(ProcuraProgram, SecondCopyEndsSilentlyWithExitCode1) {
    storetest::StoreFixture fx(QDate::currentDate());
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());

    QProcess first;
    setUp(first, fx, runtime.path());
    first.start();
    ASSERT_TRUE(first.waitForStarted());

    // The first copy has taken the name once it has written the day's operation log, which the
    // start-up does after the single-instance check.
    const QString log = fx.installation().operationLog(fx.businessDay().toString(u"yyyyMMdd"_s), u"0001"_s);
    QDeadlineTimer deadline(30000);
    while (!QFileInfo::exists(log) && !deadline.hasExpired())
        ASSERT_FALSE(first.waitForFinished(20))
            << "the first copy ended: " << first.readAllStandardError().toStdString();
    ASSERT_TRUE(QFileInfo::exists(log)) << "the first copy did not start";

    QProcess second;
    setUp(second, fx, runtime.path());
    second.start();
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}
