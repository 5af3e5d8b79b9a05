#include <platform/ShellOpen.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An executable that writes "started" beside itself.
void writeProgram(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho started > \"$(dirname \"$0\")/started\"\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

bool appears(const QString& path, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (QFile::exists(path))
            return true;
        QThread::msleep(10);
    }
    return QFile::exists(path);
}

// A program name from the settings (the slip program, the program started at the end, the EOS
// and FAX programs) with spaces or shell characters in it starts exactly that program, or nothing
// when there is no such file; no shell ever reads the name, so nothing in it runs as a command.
TEST(ProgramNames, StartExactlyThatProgramOrNothingNeverAShell) {
    const QStringList names{
        u"slip print.sh"_s,
        u"a;touch INJECTED.sh"_s,
        u"$(touch INJECTED).sh"_s,
        u"`touch INJECTED`.sh"_s,
        u"x && touch INJECTED | y > z.sh"_s,
        u"'quoted' \"both\".sh"_s,
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        const QString program = dir.filePath(name);
        writeProgram(program);
        plat::ShellOpener opener;
        EXPECT_TRUE(opener.open(program));
        EXPECT_TRUE(appears(dir.filePath(u"started"_s), 5000)) << "the program did not start";
        // A name that is only the start of the file's name, or the file's name with more after it.
        EXPECT_FALSE(opener.open(dir.filePath(u"a"_s)));
        EXPECT_FALSE(opener.open(program + u"; touch INJECTED"_s));
        QThread::msleep(50);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files);
        EXPECT_FALSE(left.contains(u"INJECTED"_s)) << left.join(u", "_s).toStdString();
        EXPECT_FALSE(QFile::exists(QDir::current().filePath(u"INJECTED"_s)));
    }
}

} // namespace
