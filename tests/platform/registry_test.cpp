/*
 * Checks how the registry file is chosen and how Windows paths become Linux ones. writeRegistry
 * puts a CP932 file with an install folder and two drives into a temporary folder. The tests load
 * it through Registry::load or Registry::fromFile and compare installDir and mapPath with tables
 * of expected values. Registry::load gets an environment built by the test, not that of the
 * running process.
 */
#include <platform/Cp932.h>
#include <platform/Registry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <stdexcept>

using namespace plat;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Returns void because ASSERT_TRUE leaves the function with a bare return. The caller goes on
// after such a failure, so its own expectations fail too. The drive entries differ in letter case
// and in the ending slash, and both forms must map alike: D:\X gives /mnt/d/X with a single slash.
void writeRegistry(const QString& path, const QString& installDir) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp932::encode(u8("[HKEY_LOCAL_MACHINE\\SOFTWARE\\VELMARO\\VMPOS]\r\nINSTALLDIR=") + installDir +
                          u8("\r\n[DRIVES]\r\nc=/srv/pos-c\r\nD=/mnt/d/\r\n")));
}

} // namespace

TEST(Registry, LookupOrder) {
    QTemporaryDir tmp;
    const QString t = tmp.path();
    const QString explicitFile = t + u8("/explicit.ini");
    const QString xdgDir = t + u8("/xdg");
    const QString home = t + u8("/home");
    writeRegistry(explicitFile, u8("/from/explicit"));
    writeRegistry(xdgDir + u8("/velmaro/registry.ini"), u8("/from/xdg"));
    writeRegistry(home + u8("/.config/velmaro/registry.ini"), u8("/from/home"));

    struct Case {
        const char* name;
        QString registry, xdg, home;
        QString expected;
    } cases[] = {
        {"explicit file first", explicitFile, xdgDir, home, u8("/from/explicit")},
        {"missing explicit file falls through", t + u8("/none.ini"), xdgDir, home, u8("/from/xdg")},
        {"XDG_CONFIG_HOME before HOME", {}, xdgDir, home, u8("/from/xdg")},
        {"HOME/.config by default", {}, {}, home, u8("/from/home")},
        {"relative XDG_CONFIG_HOME ignored", {}, u8("xdg"), home, u8("/from/home")},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env;
        // An empty field leaves the variable unset, so the default rows test a missing variable
        // and not one set to an empty text.
        if (!c.registry.isEmpty())
            env.insert(u8("VMPOS_REGISTRY"), c.registry);
        if (!c.xdg.isEmpty())
            env.insert(u8("XDG_CONFIG_HOME"), c.xdg);
        env.insert(u8("HOME"), c.home);
        const Registry r = Registry::load(env);
        EXPECT_TRUE(r.found()) << c.name;
        EXPECT_EQ(r.installDir(), c.expected) << c.name;
    }

    QProcessEnvironment empty;
    empty.insert(u8("HOME"), t + u8("/nobody"));
    EXPECT_EQ(Registry::candidates(empty),
              (QStringList{t + u8("/nobody/.config/velmaro/registry.ini"), u8("/etc/velmaro/registry.ini")}));
    // A machine that has the system-wide file would find a registry here, so the check for none
    // runs only where that file is absent.
    if (!QFile::exists(u8("/etc/velmaro/registry.ini"))) {
        const Registry none = Registry::load(empty);
        EXPECT_FALSE(none.found());
        EXPECT_EQ(none.installDir(), QString());
    }
}

TEST(Registry, MapsWindowsPathsThroughDrives) {
    QTemporaryDir tmp;
    writeRegistry(tmp.path() + u8("/r.ini"), u8("C:\\ソフト\\VMPOS\\"));
    // The file was written as r.ini: the lookup must ignore case. The install folder goes through
    // the drive table too, which turns C: into /srv/pos-c.
    const Registry r = Registry::fromFile(tmp.path() + u8("/R.INI"));
    ASSERT_TRUE(r.found());
    // "ソ" is 0x83 0x5C in CP932: its second byte must not become a slash.
    EXPECT_EQ(r.installDir(), u8("/srv/pos-c/ソフト/VMPOS"));

    struct Case {
        const char* from;
        const char* to;
    } cases[] = {
        {"C:\\VMPOS\\DATA", "/srv/pos-c/VMPOS/DATA"},
        {"c:\\vmpos\\data\\", "/srv/pos-c/vmpos/data"},
        {"D:\\X", "/mnt/d/X"},
        {"C:", "/srv/pos-c"},
        {"/srv/already/linux/", "/srv/already/linux"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.mapPath(u8(c.from), u8("DATADIR")), u8(c.to)) << c.from;

    // One row has a drive without an entry, the others have no drive at all: a network share, a
    // path from the root of an unnamed drive, and relative names. Each must throw rather than give
    // a guessed path.
    for (const char* bad :
         {"E:\\VMPOS\\DATA", "\\\\server\\share\\DATA", "\\VMPOS\\DATA", "VMPOS\\DATA", "DATA"}) {
        try {
            r.mapPath(u8(bad), u8("DATADIR"));
            ADD_FAILURE() << bad << " was mapped";
        } catch (const std::runtime_error& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.startsWith(u8("設定エラー：DATADIR の"))) << e.what();
            EXPECT_TRUE(text.contains(r.filePath())) << e.what();
            // Only the E: row has a drive letter that the message can name.
            if (bad[0] == 'E') {
                EXPECT_TRUE(text.contains(u8("ドライブ E:"))) << e.what();
            }
        }
    }
}
