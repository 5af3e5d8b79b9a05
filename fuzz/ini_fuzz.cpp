// The INI reader on any file: reading never fails, and a key written is read back the same while
// every other line stays as it was.
#include "FuzzInput.h"

#include <platform/IniFile.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(u"fuzz.ini"_s);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(fuzz::bytes(data, size));
    }
    plat::IniFile ini = plat::IniFile::load(path);
    for (const QString& section : {u"KIHON"_s, u"SYSTEM"_s, u""_s}) {
        for (const QString& key : ini.keys(section)) {
            (void)ini.readString(section, key);
            (void)ini.readInt(section, key, -1);
        }
    }
    const QByteArray before = ini.toBytes();
    fuzz::require(before == fuzz::bytes(data, size),
                  "an INI file read and written unchanged keeps its bytes");
    ini.writeString(u"KIHON"_s, u"FuzzKey"_s, u"値 1"_s);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    out.write(ini.toBytes());
    out.close();
    const plat::IniFile again = plat::IniFile::load(path);
    fuzz::require(again.readString(u"KIHON"_s, u"FuzzKey"_s) == u"値 1"_s, "a written key reads back");
    return 0;
}
