/*
 * Checks how CP932 settings files are read, changed and saved. Most tests put raw bytes into a
 * temporary folder, load them as an IniFile and compare the values it reads or the bytes it would
 * write. Changes made with writeString can be read back at once but reach the disk only with
 * save(), while writeIniValue changes the file in a single call. One test adds a second thread
 * that keeps reading the file while it is being replaced.
 */
#include <platform/Cp932.h>
#include <platform/IniFile.h>

#include <support/FileBytes.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace plat;

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Gives the bytes a text has inside the file, so Japanese lines can be written readably beside raw
// byte literals.
QByteArray sj(const char* s) {
    return cp932::encode(QString::fromUtf8(s));
}

// A settings file the way the POS product leaves them: CP932, CR LF, comments, a duplicate
// section, a line in another encoding and a line without "=".
QByteArray sampleIni() {
    // 0x82 is a CP932 lead byte, and neither CR nor a blank can follow it as a trail byte, so the
    // Broken line and the one after it cannot be decoded.
    return QByteArrayLiteral("; settings\r\n"
                             "[KIHON]\r\n"
                             "NetUse=yes\r\n"
                             "  STATION = 3 \r\n"
                             "Quoted=\"  two blanks  \"\r\n"
                             "Lone=\"\r\n") +
           sj("FullWidth=\t　全角　 \r\n") + sj("SHOPNAME=東京店\r\n") +
           QByteArrayLiteral("Broken=\x82\r\n"
                             "\x82\x20Key=not CP932\r\n"
                             "a line without equals\r\n"
                             "Plus=+7\r\n"
                             "Minus=-2\r\n"
                             "Junk=12abc\r\n"
                             "Empty=\r\n"
                             "Spaced=1 2\r\n"
                             "Huge=99999999999999999999\r\n") +
           sj("Zenkaku=１２\r\n") +
           QByteArrayLiteral("\r\n"
                             "[Other]\r\n"
                             "NetUse=NO\r\n"
                             "[kihon]\r\n"
                             "Later=5\r\n"
                             "NETUSE=second\r\n");
}

class IniFileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each has its own empty folder, which is
    // removed with its files afterwards.
    QTemporaryDir tmp;
    QString path(const char* name) const { return tmp.path() + u'/' + QString::fromUtf8(name); }
};

// A reader that opens and reads the file over and over while `write` replaces it `rounds` times
// with one of two contents; returns how many reads saw something that is neither (a short, empty
// or missing file).
int tornReadsWhileWriting(const QString& file, const QByteArray& a, const QByteArray& b, int rounds,
                          const std::function<void(const QByteArray&)>& write) {
    // Both are atomic because the two threads share them without a lock.
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            // The file is opened anew each round, since a handle kept open would go on showing the
            // old file after a rename.
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                ++torn; // a rename leaves no moment without the file
                continue;
            }
            const QByteArray seen = f.readAll();
            if (seen != a && seen != b)
                ++torn;
        }
    });
    // The file must hold a at the start: round 0 writes b, round 1 writes a, and so each round
    // really changes the content.
    for (int i = 0; i < rounds; ++i)
        write(i % 2 ? a : b);
    // Has to come before join(), or the reader would loop for ever.
    done = true;
    reader.join();
    return torn.load();
}

TEST_F(IniFileTest, AReaderSeesTheOldFileOrTheNewOneNeverAShortOne) {
    const QString file = path("Numwrite.ini");
    const QByteArray padding(2000, 'x');
    // a and b have the same length and differ in one digit, so a shortened read can equal neither.
    const QByteArray a = "[Bill]\r\nBillNumber=1\r\nPad=" + padding + "\r\n";
    const QByteArray b = "[Bill]\r\nBillNumber=2\r\nPad=" + padding + "\r\n";
    writeBytes(file, a);

    // What the check catches: truncating the file and writing it again shows a reader the empty
    // or half-written file in between.
    const int torn = tornReadsWhileWriting(file, a, b, 400, [&](const QByteArray& bytes) {
        QFile f(file);
        // A failed ASSERT leaves only this lambda, so the helper still stops and joins its reader
        // thread.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.flush();
        // Keeps the file empty long enough for the reader to meet it; over 400 rounds that is at
        // least 80 ms.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        f.write(bytes);
    });
    EXPECT_GT(torn, 0) << "the reader never saw the truncated file";

    // save() never shows either.
    writeBytes(file, a);
    EXPECT_EQ(tornReadsWhileWriting(file, a, b, 200,
                                    [&](const QByteArray& bytes) {
                                        // A full load, change and save. As the reader compares
                                        // whole files, this also proves that nothing but the
                                        // number changes.
                                        IniFile ini = IniFile::load(file);
                                        ini.writeString(u8("Bill"), u8("BillNumber"),
                                                        bytes == a ? u8("1") : u8("2"));
                                        ini.save();
                                    }),
              0);
    // Hidden files are counted too, so a leftover temporary file with a leading dot would show up.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace

TEST_F(IniFileTest, ReadsByTheSettingsRules) {
    writeBytes(path("VMPOS.INI"), sampleIni());
    // The name differs in case from the file just written, so load has to find the existing file
    // even where the file system tells the two names apart.
    const IniFile ini = IniFile::load(path("vmpos.ini"));
    ASSERT_TRUE(ini.exists());

    struct Text {
        const char* section;
        const char* key;
        QString expected;
    } texts[] = {
        {"kihon", "netuse", u8("yes")}, // first occurrence wins, names without regard to case
        {"KIHON", "station", u8("3")},
        {"Kihon", "Quoted", u8("  two blanks  ")},
        {"KIHON", "Lone", u8("\"")},
        {"KIHON", "FullWidth", u8("　全角　")}, // full-width spaces kept
        {"KIHON", "ShopName", u8("東京店")},
        {"KIHON", "Empty", QString()},
        {"KIHON", "Later", u8("5")}, // from the second [kihon] block
        {"OTHER", "NetUse", u8("NO")},
        {"KIHON", "Broken", u8("default")}, // not CP932: skipped
        {"KIHON", "a line without equals", u8("default")},
        {"KIHON", "Missing", u8("default")},
        {"NoSuchSection", "NetUse", u8("default")},
    };
    // The default appears only when a key is missing or its line was skipped. Empty is present, so
    // it gives an empty text instead; QString treats null and empty as equal, so either passes.
    // FullWidth loses its tab and ASCII blank but keeps the full-width spaces.
    for (const Text& t : texts)
        EXPECT_EQ(ini.readString(u8(t.section), u8(t.key), u8("default")), t.expected)
            << t.section << "/" << t.key;

    EXPECT_EQ(ini.readUpper(u8("KIHON"), u8("NETUSE"), u8("NO")), u8("YES"));
    // The default is turned to upper case as well.
    EXPECT_EQ(ini.readUpper(u8("KIHON"), u8("Missing"), u8("no")), u8("NO"));

    // 99 is the default passed below, so it marks values refused as numbers. The whole value must
    // be a number: 12abc does not give 12, and full-width digits do not count. Huge has twenty
    // digits, more than a qint64 can hold.
    struct Int {
        const char* key;
        qint64 expected;
    } ints[] = {
        {"STATION", 3}, {"Plus", 7},  {"Minus", -2},   {"Junk", 99},    {"Empty", 99},
        {"Spaced", 99}, {"Huge", 99}, {"Zenkaku", 99}, {"Missing", 99}, {"NetUse", 99},
    };
    for (const Int& i : ints)
        EXPECT_EQ(ini.readInt(u8("kihon"), u8(i.key), 99), i.expected) << i.key;

    // Keys come in file order, spelled as they first occur. Later follows from the second [kihon]
    // block, whose NETUSE is not listed again, and the lines that could not be decoded or have no
    // equals sign are left out.
    EXPECT_EQ(ini.keys(u8("kihon")),
              (QStringList{u8("NetUse"), u8("STATION"), u8("Quoted"), u8("Lone"), u8("FullWidth"),
                           u8("SHOPNAME"), u8("Plus"), u8("Minus"), u8("Junk"), u8("Empty"), u8("Spaced"),
                           u8("Huge"), u8("Zenkaku"), u8("Later")}));
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
    // Loading a file that does not exist is no error; exists() tells the difference.
    const IniFile ini = IniFile::load(path("nothing.ini"));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readInt(u8("KIHON"), u8("STATION"), 1), 1);
    EXPECT_EQ(ini.readString(u8("KIHON"), u8("DATADIR"), u8("C:\\VMPOS\\DATA")), u8("C:\\VMPOS\\DATA"));
}

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherByte) {
    // Mixed line ends, blanks around "=", a comment and no line end after the last line.
    const QByteArray before = QByteArrayLiteral("; counter\r\n"
                                                "[Bill]\n"
                                                "BillNumber = 41\r\n"
                                                "\r\n"
                                                "[Other]\r\n"
                                                "x=1");
    writeBytes(path("Numwrite.ini"), before);
    // The section and key are given in lower case, but the file keeps its own spelling, and the
    // blanks around the equals sign stay.
    writeIniValue(path("NUMWRITE.INI"), u8("bill"), u8("billnumber"), u8("42"));
    EXPECT_EQ(readBytes(path("Numwrite.ini")), QByteArrayLiteral("; counter\r\n"
                                                                 "[Bill]\n"
                                                                 "BillNumber = 42\r\n"
                                                                 "\r\n"
                                                                 "[Other]\r\n"
                                                                 "x=1"));
    EXPECT_FALSE(QFile::exists(path("NUMWRITE.INI"))) << "the existing file was written, not a second one";

    // Unchanged value: not a byte moves.
    IniFile same = IniFile::load(path("Numwrite.ini"));
    same.writeString(u8("Bill"), u8("BillNumber"), u8("42"));
    EXPECT_EQ(same.toBytes(), readBytes(path("Numwrite.ini")));
}

TEST_F(IniFileTest, AppendsMissingKeysAndSections) {
    writeBytes(path("a.ini"), QByteArrayLiteral("[SLIP]\r\n"
                                                "BikouLine1=a\r\n"
                                                "; note\r\n"
                                                "\r\n"
                                                "[Other]\n"
                                                "x=1"));
    IniFile ini = IniFile::load(path("a.ini"));
    // The new key goes directly after the last key of its section, ahead of the note and the blank
    // line.
    ini.writeString(u8("slip"), u8("BikouLine2"), u8("b"));
    // The last line has no line end, so x=1 must first get one, or y=2 would run into it. New
    // lines end with CR LF although the [Other] line ends with LF alone.
    ini.writeString(u8("Other"), u8("y"), u8("2"));
    ini.writeString(u8("New"), u8("Key"), u8("v"));
    EXPECT_EQ(ini.toBytes(), QByteArrayLiteral("[SLIP]\r\n"
                                               "BikouLine1=a\r\n"
                                               "BikouLine2=b\r\n"
                                               "; note\r\n"
                                               "\r\n"
                                               "[Other]\n"
                                               "x=1\r\n"
                                               "y=2\r\n"
                                               "[New]\r\n"
                                               "Key=v\r\n"));
    EXPECT_EQ(ini.readString(u8("NEW"), u8("key")), u8("v"));

    // Neither the folder nor the file exists, yet the object can be filled, because nothing is
    // saved here.
    IniFile fresh = IniFile::load(path("sub/none.ini"));
    fresh.writeString(u8("Bill"), u8("BillNumber"), u8("1"));
    EXPECT_EQ(fresh.toBytes(), QByteArrayLiteral("[Bill]\r\nBillNumber=1\r\n"));
}

TEST_F(IniFileTest, ValuesReadBackAsWritten) {
    // Reading trims blanks and removes a surrounding pair of quotes, so several of these values
    // would come back changed if they were written bare.
    const QString values[] = {u8(" lead"),  u8("trail\t"),  u8("\"quoted\""),
                              u8("\"half"), u8("　全角　"), u8("a=b"),
                              u8("～"),     u8(""),         u8("C:\\ソフト\\DATA")};
    IniFile ini = IniFile::load(path("values.ini"));
    int n = 0;
    for (const QString& v : values)
        ini.writeString(u8("S"), QStringLiteral("K%1").arg(n++), v);
    ini.save();
    const IniFile back = IniFile::load(path("values.ini"));
    // Counting starts again so that K0 to K8 meet the same values as in the writing loop.
    n = 0;
    for (const QString& v : values)
        EXPECT_EQ(back.readString(u8("S"), QStringLiteral("K%1").arg(n++), u8("missing")), v)
            << v.toStdString();
    // Checks the raw bytes, because reading back cannot tell whether quotes were added. K4 is the
    // fifth value, counted from 0.
    EXPECT_TRUE(readBytes(path("values.ini")).contains(sj("K4=　全角　\r\n")))
        << "full-width spaces need no quotes";
}

TEST_F(IniFileTest, RefusesValuesItCannotStore) {
    writeBytes(path("r.ini"), QByteArrayLiteral("[S]\r\nK=old\r\n"));
    IniFile ini = IniFile::load(path("r.ini"));
    // A line break would split the value over two lines of the file.
    EXPECT_THROW(ini.writeString(u8("S"), u8("K"), u8("two\r\nlines")), std::runtime_error);
    EXPECT_THROW(ini.writeString(u8("S"), u8("K"), u8("emoji 😀")), std::runtime_error);
    // Read back, this line would be key K with the value x=v.
    EXPECT_THROW(ini.writeString(u8("S"), u8("K=x"), u8("v")), std::runtime_error);
    // Each refusal must leave the loaded content as it was, without a half-made change.
    EXPECT_EQ(ini.toBytes(), QByteArrayLiteral("[S]\r\nK=old\r\n"));
}

TEST_F(IniFileTest, SaveReplacesTheFileAtomically) {
    writeBytes(path("Numwrite.ini"), QByteArrayLiteral("[Bill]\r\nBillNumber=1\r\n"));
    // Sets permissions a newly created file would not normally have, so the check below notices if
    // the replacement does not take them over.
    ASSERT_TRUE(QFile::setPermissions(path("Numwrite.ini"), QFile::ReadOwner | QFile::WriteOwner |
                                                                QFile::ReadGroup | QFile::WriteGroup));
    writeIniValue(path("Numwrite.ini"), u8("Bill"), u8("BillNumber"), u8("2"));
    writeIniValue(path("created.ini"), u8("Bill"), u8("BillNumber"), u8("3"));

    // Sorting without regard to case puts created.ini first; by character code the capital N would
    // come before it.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
              (QStringList{u8("created.ini"), u8("Numwrite.ini")}))
        << "no temporary file is left beside them";
    // Qt also reports the rights of the current user, so ReadUser and WriteUser appear although
    // only owner and group rights were set.
    EXPECT_EQ(QFile::permissions(path("Numwrite.ini")), // keep the shared file's permissions
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadUser |
                  QFile::WriteUser);
    EXPECT_EQ(IniFile::load(path("created.ini")).readInt(u8("Bill"), u8("BillNumber"), 0), 3);

    // Loading and changing work without the folder; only save() touches the disk, and it reports
    // the failure by throwing instead of creating the folder.
    IniFile nowhere = IniFile::load(path("missing-folder/x.ini"));
    nowhere.writeString(u8("S"), u8("K"), u8("v"));
    EXPECT_THROW(nowhere.save(), std::runtime_error);
}
