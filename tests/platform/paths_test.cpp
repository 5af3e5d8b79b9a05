#include <platform/Paths.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"

using namespace plat;

namespace {

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(Paths, ResolvesEveryComponentWithoutRegardToCase) {
    QTemporaryDir tmp;
    const QString root = tmp.path();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("DATA/D")));
    touch(root + QStringLiteral("/DATA/D/20080501 0001.LOG"));
    touch(root + QStringLiteral("/DATA/Numwrite.ini"));

    struct Case {
        QString asked;
        QString expected;
    } cases[] = {
        {root + QStringLiteral("/data/d/20080501 0001.log"),
         root + QStringLiteral("/DATA/D/20080501 0001.LOG")},
        {root + QStringLiteral("/Data/NUMWRITE.INI"), root + QStringLiteral("/DATA/Numwrite.ini")},
        {root + QStringLiteral("/DATA/Numwrite.ini"), root + QStringLiteral("/DATA/Numwrite.ini")},
        // What does not exist yet is kept as given after the part that does.
        {root + QStringLiteral("/data/d/20080502 0001.log"),
         root + QStringLiteral("/DATA/D/20080502 0001.log")},
        {root + QStringLiteral("/data/New/Sub/x.TXT"), root + QStringLiteral("/DATA/New/Sub/x.TXT")},
        {root + QStringLiteral("//data//d/"), root + QStringLiteral("/DATA/D")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths::resolve(c.asked), c.expected) << c.asked.toStdString();

    EXPECT_TRUE(paths::exists(root + QStringLiteral("/data/d/20080501 0001.log")));
    EXPECT_FALSE(paths::exists(root + QStringLiteral("/data/d/20080502 0001.log")));
}

TEST(Paths, PrefersTheExactNameOverOneThatDiffersInCase) {
    QTemporaryDir tmp;
    touch(tmp.path() + QStringLiteral("/a.log"));
    touch(tmp.path() + QStringLiteral("/A.LOG"));
    EXPECT_EQ(paths::resolve(tmp.path() + QStringLiteral("/A.LOG")), tmp.path() + QStringLiteral("/A.LOG"));
    EXPECT_EQ(paths::resolve(tmp.path() + QStringLiteral("/a.log")), tmp.path() + QStringLiteral("/a.log"));
}

TEST(Paths, MakeDirsReusesFoldersThatDifferInCase) {
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("DATA")));
    ASSERT_TRUE(paths::makeDirs(tmp.path() + QStringLiteral("/data/d")));
    EXPECT_TRUE(QDir(tmp.path() + QStringLiteral("/DATA/d")).exists());
    EXPECT_FALSE(QDir(tmp.path() + QStringLiteral("/data")).exists());
}

TEST(Paths, JoinConcatenatesAndTurnsBackslashes) {
    EXPECT_EQ(paths::join(QStringLiteral("/srv/pos"), QStringLiteral("\\VMPOS.INI")),
              QStringLiteral("/srv/pos/VMPOS.INI"));
    EXPECT_EQ(paths::join(QStringLiteral("/srv/pos/"), QStringLiteral("\\D\\")),
              QStringLiteral("/srv/pos/D/"));
}

// Another program renames or replaces a folder between two lookups: each lookup sees the folder as
// it is now, and a path that exists as given comes back as given, tidied.
TEST(Paths, EachLookupSeesTheFoldersAsTheyAreNow) {
    QTemporaryDir tmp;
    const QString root = tmp.path();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("DATA/D")));
    touch(root + QStringLiteral("/DATA/D/x.LOG"));
    const QString asked = root + QStringLiteral("/DATA/D/x.LOG");

    EXPECT_EQ(paths::resolve(root + QStringLiteral("//DATA//D/x.LOG/")), asked);
    EXPECT_EQ(paths::resolve(asked), asked);
    ASSERT_TRUE(QDir(root).rename(QStringLiteral("DATA"), QStringLiteral("Data")));
    EXPECT_EQ(paths::resolve(asked), root + QStringLiteral("/Data/D/x.LOG"));
    EXPECT_TRUE(paths::exists(asked));
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/Data/D/x.LOG")));
    touch(root + QStringLiteral("/Data/D/X.log"));
    EXPECT_EQ(paths::resolve(asked), root + QStringLiteral("/Data/D/X.log"));
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/Data/D/X.log")));
    EXPECT_EQ(paths::resolve(asked), root + QStringLiteral("/Data/D/x.LOG"));
    EXPECT_FALSE(paths::exists(asked));

    // Relative paths are looked up from the working folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    EXPECT_EQ(paths::resolve(QStringLiteral("DATA/d/")), QStringLiteral("Data/D"));
    EXPECT_EQ(paths::resolve(QStringLiteral("Data//D")), QStringLiteral("Data/D"));
    EXPECT_EQ(paths::resolve(QStringLiteral(".")), QStringLiteral("."));
    QDir::setCurrent(before);
}
