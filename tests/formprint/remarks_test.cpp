/*
 * Checks how Remarks stores the five remark lines of a slip in the [SLIP] section of an INI file.
 * Reading fills in defaults for missing keys, writing replaces values without disturbing the rest
 * of the file, and fits tells beforehand whether a line can be stored.
 */
#include <formprint/Remarks.h>

#include <platform/IniFile.h>
#include <support/StoreFixture.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using formprint::Remarks;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT leaves only this helper; the calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(Remarks, MissingKeysGiveTheDefaultsAndAnEmptyWrittenLineStaysEmpty) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Procura.INI"_s);
    EXPECT_EQ(Remarks::read(ini), (QStringList{u"備考："_s, {}, {}, {}, {}}));

    Remarks::write(ini, {QString(), u"二行目"_s, {}, {}, u"五行目"_s});
    EXPECT_EQ(Remarks::read(ini), (QStringList{QString(), u"二行目"_s, {}, {}, u"五行目"_s}));
    // The key has to exist with an empty value. If it were left out, the next read would bring
    // back the default 備考：.
    EXPECT_TRUE(plat::IniFile::load(ini).contains(u"SLIP"_s, u"BikouLine1"_s));
}

TEST(Remarks, WritingKeepsEveryOtherByteOfTheFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Procura.INI"_s);
    const QByteArray before = "; settings\r\n[KIHON]\r\nOrder2ndCode=1\r\n\r\n[slip]\r\nbikouline1 = old\r\n"
                              "MakerDsp=YES\r\n[OTHER]\r\nVMStocking=NO\r\n";
    writeAll(ini, before);
    Remarks::write(ini, {u"備考：至急"_s, u"A"_s, {}, {}, {}});

    const QByteArray after = readAll(ini);
    // The section and key are in lower case with spaces around the equals sign. Writing must find
    // them regardless of case and change only what follows "= ".
    const QByteArray kept = "; settings\r\n[KIHON]\r\nOrder2ndCode=1\r\n\r\n[slip]\r\nbikouline1 = ";
    EXPECT_TRUE(after.startsWith(kept)) << after.constData();
    EXPECT_TRUE(after.contains("MakerDsp=YES\r\n"));
    EXPECT_TRUE(after.endsWith("[OTHER]\r\nVMStocking=NO\r\n"));
    EXPECT_EQ(Remarks::read(ini), (QStringList{u"備考：至急"_s, u"A"_s, {}, {}, {}}));
}

TEST(Remarks, LimitsCountCp932Bytes) {
    struct Case {
        int line;
        QString text;
        bool fits;
    } cases[] = {
        {1, QString(51, u'あ'), true},         // 102 bytes
        {1, QString(51, u'あ') + u'a', false}, // 103
        {1, QString(102, u'a'), true},
        {2, QString(49, u'あ') + u'a', true}, // 99
        {2, QString(50, u'あ'), false},       // 100
        {5, QString(99, u'ｱ'), true},         // half-width kana: one byte each
        {5, QString(100, u'ｱ'), false},
        {3, u"～"_s, true},      // U+FF5E is CP932
        {3, u"\u00e9"_s, false}, // not in CP932: cannot be stored
    };
    for (const Case& c : cases)
        EXPECT_EQ(Remarks::fits(c.line, c.text), c.fits) << c.line << " " << c.text.toStdString();
    EXPECT_EQ(Remarks::byteLimit(1), 102);
    EXPECT_EQ(Remarks::byteLimit(4), 99);
}
