/*
 * Checks that ShellOpener starts a program by its bare path, with no arguments and no shell in
 * between. The test writes a small script, opens it under a name in other case, and waits for the
 * file in which the script notes its argument count.
 */
#include <platform/ShellOpen.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "QtPrinters.h"

using namespace plat;

TEST(ShellOpener, StartsAProgramWithoutArgumentsAndWithoutAShell) {
    QTemporaryDir tmp;
    // A name a shell would split and run as two commands.
    const QString program = tmp.path() + QStringLiteral("/EOS_VM;touch hacked.SH");
    const QString ran = tmp.path() + QStringLiteral("/ran");
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The count goes to ran.tmp and is then renamed, so the waiting test never finds ran half
        // written.
        f.write("#!/bin/sh\necho $# > \"$(dirname \"$0\")/ran.tmp\" && mv \"$(dirname \"$0\")/ran.tmp\" "
                "\"$(dirname \"$0\")/ran\"\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ShellOpener opener;
    ASSERT_TRUE(opener.open(tmp.path() + QStringLiteral("/eos_vm;touch hacked.sh")));

    // The program runs detached: wait for the file it writes.
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(ran) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile f(ran);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArrayLiteral("0\n"));
    // A shell would have run the part after the semicolon, leaving this file in the script's
    // folder or the current one.
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/hacked.SH")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("hacked.SH")));

    EXPECT_FALSE(opener.open(tmp.path() + QStringLiteral("/Formprint")));
    EXPECT_FALSE(opener.open(QString()));
}
