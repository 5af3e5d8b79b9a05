// The settings only the import program reads.
#include <scanload/ScanloadSettings.h>

#include <platform/IniFile.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using scanload::ScanloadSettings;

namespace {

// Checks how ScanloadSettings::from turns a core::Settings into the values of the import program.
// withProcuraIni writes each pair to Procura.INI in the test's temporary folder and loads the file
// back, so the keys go through the real INI code. A pair's name must have the form "section/key",
// because both halves of the split are indexed without a check. The tests set eosUse, htAddCode
// and orderPrice directly on core::Settings, while the other values they change come from the INI
// file.
core::Settings withProcuraIni(const QTemporaryDir& dir,
                              const std::vector<std::pair<QString, QString>>& keys) {
    const QString path = dir.filePath(u"Procura.INI"_s);
    for (const auto& [sectionKey, value] : keys) {
        const QStringList sk = sectionKey.split(u'/');
        plat::writeIniValue(path, sk[0], sk[1], value);
    }
    core::Settings s;
    s.procuraFile = plat::IniFile::load(path);
    return s;
}

// An empty list makes the loop write nothing, so the INI is loaded from a path where no file was
// created and the values checked here are fallbacks.
TEST(ScanloadSettings, DefaultsWithoutAnyKey) {
    QTemporaryDir dir;
    const ScanloadSettings o = ScanloadSettings::from(withProcuraIni(dir, {}));
    EXPECT_FALSE(o.eosUse);
    EXPECT_FALSE(o.htAddCode);
    EXPECT_EQ(o.instCodeUse, 1);
    EXPECT_EQ(o.barcodeUse, 1);
    EXPECT_EQ(o.orderCompanyCode, u"00000000"_s);
    EXPECT_EQ(o.companyName, QString());
    EXPECT_EQ(o.shopName, QString());
    EXPECT_EQ(o.eosFileName, u"EOS.DAT"_s);
    EXPECT_FALSE(o.eosGenka);
    EXPECT_EQ(o.eosExeName, u"C:\\VMPOS\\EOS_VM.BAT"_s);
    EXPECT_EQ(o.faxExeName, QString());
    EXPECT_EQ(o.sleepTime, 100);
    EXPECT_EQ(o.orderPrice, 3);
}

TEST(ScanloadSettings, ReadCutAndUpperCased) {
    QTemporaryDir dir;
    // The first two names spell the same section in different case, yet both values must arrive.
    core::Settings s = withProcuraIni(dir, {
                                               {u"handy/instcodeuse"_s, u"0"_s},
                                               {u"HANDY/BARCODEUSE"_s, u"2"_s},
                                               {u"EOS/OrderCompanyCode"_s, u"1234567890"_s},
                                               {u"EOS/CompanyName"_s, u"株式会社サンプル商事本社"_s},
                                               {u"EOS/ShopName"_s, u"ABCDEFGHIJKLMNOPQ"_s},
                                               {u"EOS/EosFileName"_s, u"c:\\eos\\order.dat"_s},
                                               {u"EOS/EosGenka"_s, u"yes"_s},
                                               {u"EOS/EosExeName"_s, u"c:\\eos\\send.exe"_s},
                                               {u"EOS/FaxExeName"_s, u"fax.exe"_s},
                                           });
    s.eosUse = u"YES"_s;
    s.htAddCode = u"YES"_s;
    s.orderPrice = 5;
    const ScanloadSettings o = ScanloadSettings::from(s);
    EXPECT_TRUE(o.eosUse);
    EXPECT_TRUE(o.htAddCode);
    EXPECT_EQ(o.instCodeUse, 0);
    EXPECT_EQ(o.barcodeUse, 2);
    // Cut to eight characters, so 1234567890 loses its last two digits.
    EXPECT_EQ(o.orderCompanyCode, u"12345678"_s);
    // 20 bytes of CP932: ten double-byte characters, never half of one.
    EXPECT_EQ(o.companyName, u"株式会社サンプル商事"_s);
    // Seventeen letters go in and fifteen come out; Q and P are dropped.
    EXPECT_EQ(o.shopName, u"ABCDEFGHIJKLMNO"_s);
    // The file name keeps its case, whereas the two program names below are upper-cased.
    EXPECT_EQ(o.eosFileName, u"c:\\eos\\order.dat"_s);
    EXPECT_TRUE(o.eosGenka);
    EXPECT_EQ(o.eosExeName, u"C:\\EOS\\SEND.EXE"_s);
    EXPECT_EQ(o.faxExeName, u"FAX.EXE"_s);
    EXPECT_EQ(o.orderPrice, 5);
}

TEST(ScanloadSettings, CutNeverSplitsADoubleByteCharacter) {
    QTemporaryDir dir;
    // 19 single bytes then a double-byte character: 21 bytes, cut back to 19.
    const ScanloadSettings o =
        ScanloadSettings::from(withProcuraIni(dir, {{u"EOS/CompanyName"_s, u"ABCDEFGHIJKLMNOPQRS社"_s}}));
    EXPECT_EQ(o.companyName, u"ABCDEFGHIJKLMNOPQRS"_s);
}

} // namespace
