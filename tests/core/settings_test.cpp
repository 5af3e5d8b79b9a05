/*
 * Checks how the settings are put together from a registry file, VMPOS.INI and Procura.INI in the
 * installation folder, and two more files in the data folder. A test writes keys with the
 * fixture's helpers, calls load(), and compares the fields or the text of the SetupError. The
 * registry leads to the installation folder, VMPOS.INI leads from there to the data folder, and
 * drive letters are replaced through the registry file's DRIVES section. Missing keys fall back to
 * defaults, while values out of range stop the load with a message naming the file and the key.
 */
#include <core/Settings.h>
#include <platform/IniFile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

// A bare installation: a registry file naming <tmp>/POS and nothing else unless a test writes it.
class SettingsTest : public ::testing::Test {
protected:
    // Has to stay the first member, because the two paths below are built from it when the fixture
    // is constructed.
    QTemporaryDir tmp;
    QString install = tmp.filePath(u"POS"_s);
    QString registryFile = tmp.filePath(u"registry.ini"_s);

    // The folder has to exist before it is registered, since load() refuses an INSTALLDIR that is
    // not there.
    void SetUp() override {
        QDir().mkpath(install);
        setRegistry(u"INSTALLDIR"_s, install);
    }
    void setRegistry(const QString& key, const QString& value) {
        plat::writeIniValue(registryFile, QString::fromLatin1(plat::Registry::PosKey), key, value);
    }
    // Maps a drive letter to a folder: with D set to <tmp>/srv, D:\VMPOS is read as
    // <tmp>/srv/VMPOS.
    void setDrive(const QString& letter, const QString& folder) {
        plat::writeIniValue(registryFile, u"DRIVES"_s, letter, folder);
    }
    // Writes below <tmp>/POS whatever INSTALLDIR says. A test that registers another folder has to
    // write its VMPOS.INI there directly.
    void vmpos(const QString& section, const QString& key, const QString& value) {
        plat::writeIniValue(install + u"/VMPOS.INI"_s, section, key, value);
    }
    void procura(const QString& section, const QString& key, const QString& value) {
        plat::writeIniValue(install + u"/Procura.INI"_s, section, key, value);
    }
    // Builds the registry from the file on every call, so load() sees the keys a test has just
    // written.
    plat::Registry registry() const { return plat::Registry::fromFile(registryFile); }
    Settings load(Program p = Program::Procura) const { return Settings::load(p, registry()); }
    // Loads and returns the SetupError's text, or fails.
    QString refusal(Program p = Program::Procura) const {
        // Only SetupError is caught. Any other exception leaves the function and fails the test.
        try {
            load(p);
        } catch (const SetupError& e) {
            return e.text();
        }
        // FAIL() cannot be used here because it returns without a value. The empty text returned
        // next also fails the caller's comparison.
        ADD_FAILURE() << "the settings were accepted";
        return {};
    }
};

TEST_F(SettingsTest, NoFilesGiveTheDefaults) {
    // The default data folder is on drive C:, so the load would be refused without this mapping.
    // Tests that write an absolute DATADIR do not need it.
    setDrive(u"C"_s, tmp.filePath(u"c"_s));
    const Settings s = load();
    EXPECT_EQ(s.inst.installDir, install);
    // The setting is kept as it was written and the mapped path is held separately in
    // inst.dataDir.
    EXPECT_EQ(s.dataDirSetting, u"C:\\VMPOS\\DATA"_s);
    EXPECT_EQ(s.inst.dataDir, tmp.filePath(u"c/VMPOS/DATA"_s));
    EXPECT_EQ(s.shopCode, u"0000"_s);
    EXPECT_EQ(s.station, 1);
    EXPECT_EQ(s.weekSet, QString());
    EXPECT_FALSE(s.lanMode());
    EXPECT_EQ(s.labelSelectShiire, 2);
    EXPECT_EQ(s.tagPricePat, 3);
    EXPECT_EQ(s.tanpinCalcTaxMethod, 1);
    EXPECT_EQ(s.printCode, u"0"_s);
    EXPECT_EQ(s.itakuShiire, u"NO"_s);
    // No Procura.INI: order price 金額３, second code ＪＡＮ, POS-kept stock, F9 hidden.
    EXPECT_EQ(s.orderPrice, 3);
    EXPECT_EQ(s.shiirePrice, 3);
    EXPECT_EQ(s.order2ndCode, 0);
    EXPECT_TRUE(s.stocking());
    EXPECT_TRUE(s.slipProgramName.isEmpty());
    EXPECT_EQ(s.secondCodeDigit, 7);
    EXPECT_EQ(s.dbDelete, 0);
    EXPECT_EQ(s.billNumber, 1);
    EXPECT_EQ(s.businessDay, QString());
    EXPECT_EQ(s.database.engine, DatabaseConfig::Engine::Sqlite);
    // Without a Path key the database file follows the data folder.
    EXPECT_EQ(s.database.path, s.inst.dataDir + u"/VMPOS.sqlite"_s);
}

TEST_F(SettingsTest, ProgramsHaveTheirOwnDefaults) {
    // An absolute path without a drive letter is used as it is, so no drive has to be mapped.
    vmpos(u"SYSTEM"_s, u"DATADIR"_s, tmp.filePath(u"DATA"_s));
    // The programs differ in two defaults: Ledgerlist starts without stocking, and Formprint
    // starts with a tax rate of 0 where the others have 5.
    const struct {
        Program program;
        int taxRate;
        bool stocking;
    } cases[] = {
        {Program::Procura, 5, true},
        {Program::Scanload, 5, true},
        {Program::Ledgerlist, 5, false},
        {Program::Formprint, 0, true},
    };
    for (const auto& c : cases) {
        const Settings s = load(c.program);
        EXPECT_EQ(s.taxRate, c.taxRate) << int(c.program);
        EXPECT_EQ(s.stocking(), c.stocking) << int(c.program);
    }
    // Written keys win over every program's default.
    vmpos(u"KIHON"_s, u"TAXRATE"_s, u"8"_s);
    procura(u"OTHER"_s, u"VMStocking"_s, u"no"_s);
    EXPECT_EQ(load(Program::Formprint).taxRate, 8);
    EXPECT_FALSE(load(Program::Procura).stocking());
}

TEST_F(SettingsTest, KeysAreReadWithTheirRules) {
    // The folder is needed because two files are written into it further down.
    QDir().mkpath(tmp.filePath(u"DATA"_s));
    // The slash at the end has to be dropped, or the paths built from the data folder would
    // contain it twice.
    vmpos(u"SYSTEM"_s, u"DATADIR"_s, tmp.filePath(u"DATA"_s) + u"/"_s);
    // Section and key are written in another case than elsewhere and still have to be found. The
    // value is in lower case too and must switch LAN mode on.
    vmpos(u"Kihon"_s, u"netuse"_s, u"yes"_s);
    vmpos(u"KIHON"_s, u"STATION"_s, u"3"_s);
    vmpos(u"KIHON"_s, u"StartBillNo"_s, u"12abc"_s); // not a number: default
    vmpos(u"KIHON"_s, u"WeekSet"_s, u"2008/04/07"_s);
    vmpos(u"KIHON"_s, u"KoshinTimeUse"_s, u"Yes"_s);
    vmpos(u"BARCODE"_s, u"KatabanTagPrint"_s, u"yes"_s);
    vmpos(u"KIHON"_s, u"SHOPNAME"_s, u"駅前店"_s);
    procura(u"KIHON"_s, u"DeliveredPlaceOFF"_s, u"yes"_s);
    procura(u"KIHON"_s, u"2ndCodeUse"_s, u"yes"_s);
    procura(u"KIHON"_s, u"2ndCodeDigit"_s, u"9"_s);
    procura(u"KIHON"_s, u"Ex_ShiireHenpinPrnNUM"_s, u"2"_s);
    procura(u"SLIP"_s, u"SlipProgramName"_s, u"Formprint"_s);
    procura(u"OTHER"_s, u"ENDPGNAME"_s, u"yes"_s); // not an upper key: kept as written
    procura(u"OList"_s, u"List2ndCode"_s, u"2"_s);
    // These two files lie in the data folder and not in the installation folder, so they can be
    // found only after DATADIR has been worked out.
    plat::writeIniValue(tmp.filePath(u"DATA/Numwrite.ini"_s), u"Bill"_s, u"BillNumber"_s, u"42"_s);
    plat::writeIniValue(tmp.filePath(u"DATA/COMMON.INI"_s), u"Kihon"_s, u"BusinessDay"_s, u"2008/05/01"_s);

    const Settings s = load();
    EXPECT_EQ(s.inst.dataDir, tmp.filePath(u"DATA"_s));
    EXPECT_TRUE(s.lanMode());
    EXPECT_EQ(s.station, 3);
    // The digits at the front of 12abc are not used: the whole value is dropped and the default 0
    // stands.
    EXPECT_EQ(s.startBillNo, 0);
    EXPECT_EQ(s.weekSet, u"2008/04/07"_s);
    // Yes/no keys come back in upper case however they were written, so code can compare them with
    // YES. ENDPGNAME, checked below, is not changed in this way.
    EXPECT_EQ(s.koshinTimeUse, u"YES"_s);
    EXPECT_EQ(s.katabanTagPrint, u"YES"_s);
    EXPECT_EQ(s.shopName, u"駅前店"_s);
    EXPECT_EQ(s.deliveredplaceOff, u"YES"_s);
    EXPECT_EQ(s.secondCodeUse, u"YES"_s);
    EXPECT_EQ(s.secondCodeDigit, 9);
    EXPECT_EQ(s.exShiireHenpinPrnNum, 2);
    EXPECT_EQ(s.slipProgramName, u"Formprint"_s);
    EXPECT_EQ(s.endPgName, u"yes"_s);
    EXPECT_EQ(s.list2ndCode, 2);
    EXPECT_EQ(s.billNumber, 42);
    EXPECT_EQ(s.businessDay, u"2008/05/01"_s);
    EXPECT_TRUE(s.vmposFile.exists());
    EXPECT_EQ(s.procuraFile.readString(u"slip"_s, u"slipprogramname"_s), u"Formprint"_s);

    // The business day is read again from the file, not from memory.
    plat::writeIniValue(tmp.filePath(u"DATA/COMMON.INI"_s), u"Kihon"_s, u"BusinessDay"_s, u"2008/05/02"_s);
    // The settings object is const and was loaded before the file changed, so the new day can only
    // come from reading the file again.
    EXPECT_EQ(s.readBusinessDay(), u"2008/05/02"_s);
}

TEST_F(SettingsTest, ShopCodeIsNormalisedToFourDigits) {
    vmpos(u"SYSTEM"_s, u"DATADIR"_s, tmp.filePath(u"DATA"_s));
    // Blanks around the number are removed and zeros are put in front: " 12 " becomes 0012.
    const struct {
        const char16_t* written;
        const char16_t* code;
    } good[] = {{u"3", u"0003"}, {u"0001", u"0001"}, {u" 12 ", u"0012"}, {u"9999", u"9999"}, {u"0", u"0000"}};
    for (const auto& c : good) {
        vmpos(u"KIHON"_s, u"SHOPCODE"_s, QString::fromUtf16(c.written));
        EXPECT_EQ(load().shopCode, QString::fromUtf16(c.code)) << QString::fromUtf16(c.written).toStdString();
    }
    // A missing key gives 0000, but a value that is written and unusable is refused. That covers a
    // letter, a fifth digit, a sign, full-width digits and a bare pair of quotes.
    for (const char16_t* bad : {u"A01", u"12345", u"-1", u"１２", u"\"\""}) {
        vmpos(u"KIHON"_s, u"SHOPCODE"_s, QString::fromUtf16(bad));
        const QString text = refusal();
        EXPECT_TRUE(text.startsWith(u"設定エラー：%1/VMPOS.INI の [KIHON] SHOPCODE が"_s.arg(install)))
            << text.toStdString();
    }
}

TEST_F(SettingsTest, MissingInstallationIsRefused) {
    // The key is still there but empty, and that is refused just like a missing one.
    setRegistry(u"INSTALLDIR"_s, QString());
    const QString text = refusal();
    EXPECT_TRUE(text.startsWith(u"設定エラー：レジストリファイル %1 の"_s.arg(registryFile)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"INSTALLDIR"_s)) << text.toStdString();
    // No registry file at all.
    const plat::Registry none = plat::Registry::fromFile(tmp.filePath(u"nothing.ini"_s));
    EXPECT_THROW(Settings::load(Program::Procura, none), SetupError);
    // The folder can also be passed in directly. One made of blanks only is refused as well.
    EXPECT_THROW(Settings::loadFrom(Program::Ledgerlist, u"  "_s, none), SetupError);
}

TEST_F(SettingsTest, WindowsPathsAreMappedThroughTheDrives) {
    setDrive(u"D"_s, tmp.filePath(u"srv"_s));
    // The backslash at the end must not survive into the mapped path.
    setRegistry(u"INSTALLDIR"_s, u"D:\\VMPOS\\"_s);
    QDir().mkpath(tmp.filePath(u"srv/VMPOS"_s));
    // The small d has to find the mapping that was written with a capital D. The file is written
    // directly because vmpos() would put it in the other folder.
    plat::writeIniValue(tmp.filePath(u"srv/VMPOS/VMPOS.INI"_s), u"SYSTEM"_s, u"DATADIR"_s,
                        u"d:\\VMPOS\\DATA"_s);
    Settings s = load();
    EXPECT_EQ(s.inst.installDir, tmp.filePath(u"srv/VMPOS"_s));
    EXPECT_EQ(s.inst.dataDir, tmp.filePath(u"srv/VMPOS/DATA"_s));
    EXPECT_EQ(s.inst.commonIni(), tmp.filePath(u"srv/VMPOS/DATA/COMMON.INI"_s));
    // The file name is the date followed by the four-digit shop code.
    EXPECT_EQ(s.inst.dailyReport(u"20080501"_s, s.shopCode),
              tmp.filePath(u"srv/VMPOS/DATA/D/200805010000.DAY"_s));
    // The station is added with two digits, so station 2 ends the name in 02. This file lies in
    // STN beside the data folder and not inside it.
    EXPECT_EQ(s.inst.stationReport(u"20080501"_s, u"0001"_s, 2),
              tmp.filePath(u"srv/VMPOS/STN/20080501000102.DAY"_s));
    EXPECT_EQ(s.inst.operationLog(u"20080501"_s, u"0001"_s),
              tmp.filePath(u"srv/VMPOS/DATA/D/200805010001.LOG"_s));

    // A drive letter without a mapping names the letter and the setting.
    plat::writeIniValue(tmp.filePath(u"srv/VMPOS/VMPOS.INI"_s), u"SYSTEM"_s, u"DATADIR"_s, u"E:\\DATA"_s);
    const QString text = refusal();
    EXPECT_TRUE(text.startsWith(u"設定エラー：VMPOS.INI [SYSTEM] DATADIR のドライブ E:"_s))
        << text.toStdString();
    // The mapping belongs in the registry file, so the message has to say where that file is.
    EXPECT_TRUE(text.contains(registryFile)) << text.toStdString();
}

TEST_F(SettingsTest, DatabaseSection) {
    vmpos(u"SYSTEM"_s, u"DATADIR"_s, tmp.filePath(u"DATA"_s));
    // No Driver key is written, so the engine stays SQLite and only the file changes.
    vmpos(u"DATABASE"_s, u"Path"_s, tmp.filePath(u"db/store.sqlite"_s));
    Settings s = load();
    EXPECT_EQ(s.database.engine, DatabaseConfig::Engine::Sqlite);
    EXPECT_EQ(s.database.path, tmp.filePath(u"db/store.sqlite"_s));

    // The driver name is accepted in lower case.
    vmpos(u"DATABASE"_s, u"Driver"_s, u"postgres"_s);
    vmpos(u"DATABASE"_s, u"Host"_s, u"192.168.1.10"_s);
    vmpos(u"DATABASE"_s, u"Name"_s, u"shop1"_s);
    vmpos(u"DATABASE"_s, u"User"_s, u"pos"_s);
    // A Settings object does not follow later changes to the files, so the test loads again after
    // writing.
    s = load();
    EXPECT_EQ(s.database.engine, DatabaseConfig::Engine::Postgres);
    EXPECT_EQ(s.database.host, u"192.168.1.10"_s);
    // No Port key has been written yet, so this is the default.
    EXPECT_EQ(s.database.port, 5432);
    EXPECT_EQ(s.database.name, u"shop1"_s);
    EXPECT_EQ(s.database.user, u"pos"_s);
    EXPECT_EQ(s.database.describe(), u"PostgreSQL pos@192.168.1.10:5432/shop1"_s);
    vmpos(u"DATABASE"_s, u"Port"_s, u"6543"_s);
    EXPECT_EQ(load().database.port, 6543);

    vmpos(u"DATABASE"_s, u"Driver"_s, u"ORACLE"_s);
    const QString text = refusal();
    EXPECT_TRUE(text.startsWith(u"設定エラー：%1/VMPOS.INI の [DATABASE] Driver が"_s.arg(install)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"（値：ORACLE）"_s)) << text.toStdString();
}

TEST_F(SettingsTest, IntegerSettingsOutsideTheirRangeStopTheStart) {
    vmpos(u"SYSTEM"_s, u"DATADIR"_s, tmp.filePath(u"DATA"_s));
    const QString vmposIni = install + u"/VMPOS.INI"_s;
    const QString procuraIni = install + u"/Procura.INI"_s;
    // A row with a range expects a refusal that quotes it, and a row without one expects the value
    // in read. The limits have to be checked before the number is narrowed: 4294967297 cut to 32
    // bits would be 1, which DbDelete accepts. Values just inside and just outside a limit stand
    // side by side, such as 23 and 24 for DayLimitTime.
    const struct {
        bool inVmpos;
        const char16_t* key;
        const char16_t* value;
        const char16_t* range; // empty: accepted
        int read = 0;
    } cases[] = {
        {true, u"STATION", u"0", u"", 0},
        {true, u"STATION", u"99", u"", 99},
        {true, u"STATION", u"123", u"0～99"},
        {true, u"STATION", u"-1", u"0～99"},
        {true, u"STATION", u"999999999999", u"0～99"},
        {true, u"STATION", u"99999999999999999999999", u"0～99"}, // beyond 64 bits: still refused
        {true, u"STATION", u"x1", u"", 1},                        // not a number: the default
        {true, u"DayLimitTime", u"23", u"", 23},
        {true, u"DayLimitTime", u"24", u"0～23"},
        {true, u"DayLimitTime", u"-1", u"0～23"},
        {true, u"KoshinTime", u"+5", u"", 5},
        {true, u"KoshinTime", u"25", u"0～23"},
        {true, u"StartBillNo", u"9999", u"", 9999},
        {true, u"StartBillNo", u"10000", u"0～9999"},
        {true, u"TAXRATE", u"101", u"0～100"},
        {true, u"LogJanInput", u"4294967296", u"-2147483648～2147483647"},
        {true, u"LogJanInput", u"-7", u"", -7},
        {false, u"DbDelete", u"3650", u"", 3650},
        {false, u"DbDelete", u"3651", u"0～3650"},
        {false, u"DbDelete", u"4294967297", u"0～3650"},
        {false, u"DbDelete", u"-1", u"0～3650"},
        {false, u"OrderPrnNUM", u"-1", u"0～2147483647"},
        {false, u"Ex_ShiireHenpinPrnNUM", u"2", u"", 2},
        {false, u"2ndCodeDigit", u"-3", u"0～2147483647"},
        {false, u"Order2ndCode", u"2147483648", u"-2147483648～2147483647"},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        const QString value = QString::fromUtf16(c.value);
        SCOPED_TRACE((key + u'=' + value).toStdString());
        // Both files are removed so that a bad value from the previous case cannot cause this
        // case's refusal. DATADIR goes with them and has to be written again.
        QFile::remove(vmposIni);
        QFile::remove(procuraIni);
        vmpos(u"SYSTEM"_s, u"DATADIR"_s, tmp.filePath(u"DATA"_s));
        if (c.inVmpos)
            vmpos(u"KIHON"_s, key, value);
        else
            procura(u"KIHON"_s, key, value);
        const QString range = QString::fromUtf16(c.range);
        if (range.isEmpty()) {
            const Settings st = load();
            // Every key that some row expects to be accepted needs an entry here, because at()
            // throws for one that is missing.
            const std::map<QString, qint64> read{
                {u"STATION"_s, st.station},
                {u"DayLimitTime"_s, st.dayLimitTime},
                {u"KoshinTime"_s, st.koshinTime},
                {u"StartBillNo"_s, st.startBillNo},
                {u"LogJanInput"_s, st.logJanInput},
                {u"DbDelete"_s, st.dbDelete},
                {u"Ex_ShiireHenpinPrnNUM"_s, st.exShiireHenpinPrnNum},
            };
            EXPECT_EQ(read.at(key), c.read);
        } else {
            // The whole text is compared, so it also has to name the right one of the two files
            // and repeat the value as it was written.
            EXPECT_EQ(refusal(), u"設定エラー：%1 の [KIHON] %2 の値 %3 は範囲外です（%4）"_s.arg(
                                     c.inVmpos ? vmposIni : procuraIni, key, value, range));
        }
    }
}

TEST_F(SettingsTest, ADatabasePortOutsideOneTo65535IsRefused) {
    vmpos(u"SYSTEM"_s, u"DATADIR"_s, tmp.filePath(u"DATA"_s));
    // No Driver is written, so the engine is SQLite, and the port is checked all the same. The
    // valid port is loaded first to show that the rest of the file is acceptable.
    vmpos(u"DATABASE"_s, u"Port"_s, u"6543"_s);
    EXPECT_EQ(load().database.port, 6543);
    // 0 and 65536 lie one step outside the range. A sign in front of an otherwise usable port is
    // refused too.
    for (const char16_t* bad : {u"0", u"65536", u"-5432"}) {
        vmpos(u"DATABASE"_s, u"Port"_s, QString::fromUtf16(bad));
        EXPECT_EQ(refusal(),
                  u"設定エラー：%1/VMPOS.INI の [DATABASE] Port の値 %2 は範囲外です（1～65535）"_s.arg(
                      install, QString::fromUtf16(bad)));
    }
}

TEST_F(SettingsTest, PathsWithoutADriveAndMissingInstallationFoldersAreRefused) {
    // Drive C: is mapped, so the refusals in the loop are about the missing letter and not about a
    // missing mapping.
    setDrive(u"C"_s, tmp.filePath(u"c"_s));
    // A path from the root without a letter, a relative path and a bare name.
    for (const char16_t* bad : {u"\\VMPOS\\DATA", u"VMPOS\\DATA", u"DATA"}) {
        const QString path = QString::fromUtf16(bad);
        vmpos(u"SYSTEM"_s, u"DATADIR"_s, path);
        EXPECT_TRUE(refusal().startsWith(u"設定エラー：VMPOS.INI [SYSTEM] DATADIR のパス %1 "_s.arg(path)))
            << refusal().toStdString();
        // DATADIR is put right before the same bad path goes into the database section, so the
        // second refusal can only come from Path.
        vmpos(u"SYSTEM"_s, u"DATADIR"_s, tmp.filePath(u"DATA"_s));
        vmpos(u"DATABASE"_s, u"Path"_s, path);
        EXPECT_TRUE(refusal().startsWith(u"設定エラー：VMPOS.INI [DATABASE] Path のパス %1 "_s.arg(path)))
            << refusal().toStdString();
        // Removes the bad Path before the next round. After the last round it also leaves DATADIR
        // at its default on C:, which the rest of the test relies on.
        QFile::remove(install + u"/VMPOS.INI"_s);
    }
    setRegistry(u"INSTALLDIR"_s, u"\\VMPOS"_s);
    EXPECT_TRUE(refusal().startsWith(u"設定エラー：INSTALLDIR のパス \\VMPOS にドライブ文字がありません"_s))
        << refusal().toStdString();

    // INSTALLDIR on a mapped drive, but the folder is not there: said so, not a drive message.
    setRegistry(u"INSTALLDIR"_s, u"C:\\VMPOS"_s);
    // The folder is shown as the mapped path, which is the place where it has to be created.
    EXPECT_EQ(
        refusal(),
        u"設定エラー：INSTALLDIR（インストール先）のフォルダ %1 がありません\nレジストリファイル %2 の [%3] INSTALLDIR を確かめてください"_s
            .arg(tmp.filePath(u"c/VMPOS"_s), registryFile, QString::fromLatin1(plat::Registry::PosKey)));
    // Creating the folder is enough for the same setting to load. The data folder inside it does
    // not exist yet and is not asked for.
    QDir().mkpath(tmp.filePath(u"c/VMPOS"_s));
    EXPECT_EQ(load().inst.installDir, tmp.filePath(u"c/VMPOS"_s));
}

} // namespace
