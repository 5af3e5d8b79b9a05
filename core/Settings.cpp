/*
 * Builds one Settings value from the registry and several INI files, throwing SetupError where a
 * value cannot be used. load() gets the install folder from the registry and hands it to
 * loadFrom(), which checks the folder, reads VMPOS.INI, Procura.INI, Numwrite.ini and COMMON.INI
 * in turn and ends with the database configuration. The order matters: the install folder is set
 * before the INI paths are asked for, and the data folder is mapped before the default database
 * path is formed from it. Nearly all integers pass through intSetting(), which separates text that
 * is no number from a number out of range.
 */
#include "Settings.h"

#include <platform/Paths.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace core {

// A number outside min … max stops the program with the setting and the value, since a value cut
// to fit would change what the setting means (a STATION that names the wrong report file, a
// DbDelete that deletes every old row).
qint64 intSetting(const plat::IniFile& ini, const QString& section, const QString& key, qint64 def,
                  qint64 min, qint64 max) {
    // The default is returned as given, without a check against min and max, so a caller has to
    // pass one that fits.
    if (!ini.contains(section, key))
        return def;
    const QString raw = ini.readString(section, key);
    // Text that is not wholly ASCII digits after an optional sign counts as not set: "12a" gives
    // the default, while "12000" against a maximum of 9999 goes on and throws.
    static const QRegularExpression number(u"^[+-]?[0-9]+$"_s);
    if (!number.match(raw).hasMatch())
        return def;
    // The pattern has already matched, so ok is false only when the digits overflow 64 bits; such
    // a number is reported as out of range and does not fall back to the default.
    bool ok = false;
    const qint64 n = (raw.startsWith(u'+') ? raw.mid(1) : raw).toLongLong(&ok, 10);
    if (!ok || n < min || n > max)
        throw SetupError(
            u"設定エラー：%1 の [%2] %3 の値 %4 は範囲外です（%5～%6）"_s.arg(ini.path(), section, key, raw)
                .arg(min)
                .arg(max));
    return n;
}

namespace {

// A mapped path from a setting, or SetupError with the registry's text (it names the drive letter
// and the setting).
QString mapped(const plat::Registry& registry, const QString& path, const QString& what) {
    try {
        return registry.mapPath(path, what);
    } catch (const std::runtime_error& e) {
        throw SetupError(QString::fromUtf8(e.what()));
    }
}

// Callers append "/" and a name to the result, so "C:\VMPOS\DATA\\" becomes "C:\VMPOS\DATA". The
// size test keeps a lone "/" from becoming an empty path.
QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

// SHOPCODE as four digits ("3" → "0003"); anything but a number 0 … 9999 stops the program, since
// the code names the daily report and log files and is written into every row.
QString normalisedShopCode(const QString& value, const QString& iniPath) {
    // toInt() would accept "+3", hence the separate test for the plus sign. Empty text leaves ok
    // false and is refused too. The message quotes the value as it was before trimming.
    bool ok = false;
    const QString v = value.trimmed();
    const int n = v.toInt(&ok);
    if (!ok || n < 0 || n > 9999 || v.startsWith(u'+'))
        throw SetupError(u"設定エラー：%1 の [KIHON] SHOPCODE が４桁までの数字ではありません（値：%2）"_s.arg(
            iniPath, value));
    return u"%1"_s.arg(n, 4, 10, QLatin1Char('0'));
}

// The same for a setting held as int: a value beyond int is refused, never wrapped.
int intSetting32(const plat::IniFile& ini, const QString& section, const QString& key, int def,
                 int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max()) {
    // The cast loses nothing: the result is either def, an int already, or a number checked
    // against two int limits.
    return static_cast<int>(intSetting(ini, section, key, def, min, max));
}

// Every key is read whichever engine is chosen, so a Port outside 1 to 65535 or a Path that cannot
// be mapped stops a program even when its engine has no use for that key.
DatabaseConfig databaseConfig(const plat::IniFile& ini, const QString& dataDir,
                              const plat::Registry& registry) {
    const QString section = u"DATABASE"_s;
    DatabaseConfig cfg;
    // The comparison is with upper-case names, so "sqlite" and "SQLite" choose the same engine; an
    // unknown name throws and never falls back to SQLite.
    const QString driver = ini.readUpper(section, u"Driver"_s, u"SQLITE"_s);
    if (driver == u"SQLITE") {
        cfg.engine = DatabaseConfig::Engine::Sqlite;
    } else if (driver == u"POSTGRES" || driver == u"POSTGRESQL") {
        cfg.engine = DatabaseConfig::Engine::Postgres;
    } else {
        throw SetupError(
            u"設定エラー：%1 の [DATABASE] Driver が正しくありません（値：%2）\nSQLITE か POSTGRES を指定してください"_s
                .arg(ini.path(), driver));
    }
    const QString path = ini.readString(section, u"Path"_s);
    // dataDir arrives already mapped, so only a path written in the setting goes through the
    // registry's drive mapping.
    cfg.path = path.isEmpty() ? dataDir + u"/VMPOS.sqlite"_s
                              : mapped(registry, path, u"VMPOS.INI [DATABASE] Path"_s);
    // No password is read from here: PostgreSQL takes it from ~/.pgpass, PGPASSFILE or peer
    // authentication.
    cfg.host = ini.readString(section, u"Host"_s);
    cfg.port = intSetting32(ini, section, u"Port"_s, 5432, 1, 65535);
    cfg.name = ini.readString(section, u"Name"_s, u"vmpos"_s);
    cfg.user = ini.readString(section, u"User"_s);
    return cfg;
}

} // namespace

QString Installation::dailyReport(const QString& day, const QString& shopCode) const {
    return dayFolder() + u'/' + day + shopCode + u".DAY"_s;
}

// The station takes two digits after the four of the shop code: shop 0003 and station 7 end the
// name in "000307.DAY". loadFrom() limits STATION to 0 to 99, which keeps the length of that part
// fixed.
QString Installation::stationReport(const QString& day, const QString& shopCode, int station) const {
    return stationFolder() + u'/' + day + shopCode + u"%1"_s.arg(station, 2, 10, QLatin1Char('0')) +
           u".DAY"_s;
}

QString Installation::operationLog(const QString& day, const QString& shopCode) const {
    return dayFolder() + u'/' + day + shopCode + u".LOG"_s;
}

Settings Settings::load(Program program, const plat::Registry& registry) {
    QString dir;
    // The registry reports failure as a runtime_error; it is rethrown as SetupError with the same
    // text, so callers handle one type for a bad setup.
    try {
        dir = registry.installDir();
    } catch (const std::runtime_error& e) {
        throw SetupError(QString::fromUtf8(e.what()));
    }
    return loadFrom(program, dir, registry);
}

Settings Settings::loadFrom(Program program, const QString& installDir, const plat::Registry& registry) {
    const QString dir = withoutTrailingSlash(installDir.trimmed());
    // An empty folder has two causes with different remedies, a registry file that was not found
    // and a key without a value, so each gets its own message.
    if (dir.isEmpty()) {
        if (!registry.found())
            throw SetupError(
                u"設定エラー：レジストリファイル%1が見つからないため INSTALLDIR（インストール先）が分かりません"_s
                    .arg(registry.filePath().isEmpty() ? QString() : u" "_s + registry.filePath() + u" "_s));
        // Reached only when the registry file was found, so the message can name the file and the
        // key to fill in.
        throw SetupError(
            u"設定エラー：レジストリファイル %1 の [%2] INSTALLDIR（インストール先）が設定されていません"_s
                .arg(registry.filePath(), QString::fromLatin1(plat::Registry::PosKey)));
    }

    // The resolved path serves this check only; installDir keeps the folder as configured, without
    // its trailing slashes.
    if (!QFileInfo(plat::paths::resolve(dir)).isDir())
        throw SetupError(
            u"設定エラー：INSTALLDIR（インストール先）のフォルダ %1 がありません\nレジストリファイル %2 の [%3] INSTALLDIR を確かめてください"_s
                .arg(dir, registry.filePath(), QString::fromLatin1(plat::Registry::PosKey)));

    Settings s;
    s.program = program;
    s.inst.installDir = dir;

    // VMPOS.INI
    s.vmposFile = plat::IniFile::load(s.inst.vmposIni());
    // A reference to the file kept in s, so the values below and the database section at the end
    // come from the same single read.
    const plat::IniFile& v = s.vmposFile;
    const QString kihon = u"KIHON"_s;
    s.dataDirSetting = v.readString(u"SYSTEM"_s, u"DATADIR"_s, u"C:\\VMPOS\\DATA"_s);
    // A blank data folder is refused before mapping, since the paths built on it, such as the
    // default database file, would lose their folder. dataDirSetting keeps the text as written,
    // dataDir the mapped form.
    if (s.dataDirSetting.trimmed().isEmpty())
        throw SetupError(u"設定エラー：%1 の [SYSTEM] DATADIR が空です"_s.arg(s.inst.vmposIni()));
    s.inst.dataDir =
        withoutTrailingSlash(mapped(registry, s.dataDirSetting, u"VMPOS.INI [SYSTEM] DATADIR"_s));
    s.shopCode = normalisedShopCode(v.readString(kihon, u"SHOPCODE"_s, u"0000"_s), s.inst.vmposIni());
    s.shopName = v.readString(kihon, u"SHOPNAME"_s);
    s.station = intSetting32(v, kihon, u"STATION"_s, 1, 0, 99);
    s.dayLimitTime = intSetting32(v, kihon, u"DayLimitTime"_s, 0, 0, 23);
    s.koshinTimeUse = v.readUpper(kihon, u"KoshinTimeUse"_s, u"NO"_s);
    s.koshinTime = intSetting32(v, kihon, u"KoshinTime"_s, 0, 0, 23);
    s.weekSet = v.readString(kihon, u"WeekSet"_s);
    s.netUse = v.readUpper(kihon, u"NetUse"_s, u"NO"_s);
    s.startBillNo = intSetting(v, kihon, u"StartBillNo"_s, 0, 0, 9999);
    // No range is given, so a number outside 0 to 3 is kept as it is; secondCodeFor() answers
    // nullopt for it. The same holds for Order2ndCode and List2ndCode below.
    s.logJanInput = intSetting32(v, kihon, u"LogJanInput"_s, 0);
    s.logSubGUse = intSetting32(v, kihon, u"LogSubGUse"_s, 0);
    s.journalUse = v.readUpper(kihon, u"JOURNALUSE"_s, u"NO"_s);
    s.journalName = v.readString(kihon, u"JOURNALNAME"_s);
    s.gmstShiireCodeChg = v.readUpper(kihon, u"GmstShiireCodeChg"_s, u"NO"_s);
    s.gmstPriceChg = v.readUpper(kihon, u"GmstPriceChg"_s, u"NO"_s);
    s.ginfoDisp = intSetting32(v, kihon, u"GINFODISP"_s, 0);
    s.labelSelectShiire = intSetting32(v, kihon, u"LabelSelectShiire"_s, 2);
    s.shiireBarcodeSelect = v.readUpper(kihon, u"ShiireBarcodeSelect"_s, u"NO"_s);
    s.shirePricecardPrint = v.readUpper(kihon, u"ShirePricecardPrint"_s, u"NO"_s);
    s.dounyubiSiireChg = v.readUpper(kihon, u"DounyubiSiireChg"_s, u"NO"_s);
    s.recycleUse = v.readUpper(kihon, u"RECYCLEUSE"_s, u"NO"_s);
    // The default depends on the program: 0 for Formprint, 5 for the others. A TAXRATE in the file
    // overrides both and must lie in 0 to 100.
    s.taxRate = intSetting32(v, kihon, u"TAXRATE"_s, program == Program::Formprint ? 0 : 5, 0, 100);
    s.tanpinCalcTaxMethod = intSetting32(v, u"Sougaku"_s, u"TanpinCalcTaxMethod"_s, 1);
    s.tagPricePat = intSetting32(v, u"Sougaku"_s, u"TagPricePat"_s, 3);
    s.kaiTagPrint = v.readUpper(u"Kaitori"_s, u"KaiTagPrint"_s, u"NO"_s);
    s.kaiPrnIndex = intSetting32(v, u"Kaitori"_s, u"KaiPrnIndex"_s, 0, 0);
    s.teikaPrint = intSetting32(v, u"BARCODE"_s, u"TeikaPrint"_s, 0);
    s.gnameSubPrint = intSetting32(v, u"BARCODE"_s, u"GnameSubPrint"_s, 0);
    s.katabanTagPrint = v.readUpper(u"BARCODE"_s, u"katabantagprint"_s, u"NO"_s);
    s.gcodeJanPrint = intSetting32(v, u"BARCODE"_s, u"GcodeJanPrint"_s, 0);
    s.printCode = v.readString(u"HANDEN"_s, u"PRINTCODE"_s, u"0"_s);
    s.logoName = v.readString(u"HANDEN"_s, u"LOGONAME"_s);
    // Read without upper-casing, unlike the other settings that default to NO, so a comparison has
    // to allow for the case used in the file.
    s.itakuShiire = v.readString(u"Itaku"_s, u"ItakuShiire"_s, u"NO"_s);
    s.itakuShiireBumon = v.readString(u"ITAKU"_s, u"ItakuShiireBumon"_s);
    s.itakuShiireBumonEnd = v.readString(u"ITAKU"_s, u"ItakuShiireBumonEnd"_s);
    s.eosUse = v.readUpper(kihon, u"EosUse"_s, u"NO"_s);
    s.htAddCode = v.readUpper(kihon, u"HTaddCode"_s, u"NO"_s);

    // Procura.INI
    s.procuraFile = plat::IniFile::load(s.inst.procuraIni());
    const plat::IniFile& p = s.procuraFile;
    s.order2ndCode = intSetting32(p, kihon, u"Order2ndCode"_s, 0);
    s.orderPrice = intSetting32(p, kihon, u"OrderPrice"_s, 3);
    s.shiirePrice = intSetting32(p, kihon, u"ShiirePrice"_s, 3);
    s.priceNoUse = p.readUpper(kihon, u"PriceNoUse"_s, u"NO"_s);
    s.deliveryDayOff = p.readUpper(kihon, u"DeliveryDayOff"_s, u"NO"_s);
    s.deliveredplaceOff = p.readUpper(kihon, u"DeliveredplaceOff"_s, u"NO"_s);
    s.dbDelete = intSetting32(p, kihon, u"DbDelete"_s, 0, 0, 3650);
    s.gmstShiireChk = p.readUpper(kihon, u"GmstShiireChk"_s, u"NO"_s);
    s.secondCodeUse = p.readUpper(kihon, u"2ndCodeUse"_s, u"NO"_s);
    // Only the lower end is limited here, as for the print counts below: a negative number stops
    // the program, and anything up to the largest int passes.
    s.secondCodeDigit = intSetting32(p, kihon, u"2ndCodeDigit"_s, 7, 0);
    s.secondCodeThrough = p.readUpper(kihon, u"2ndCodeThrough"_s, u"NO"_s);
    s.orderPrn = intSetting32(p, kihon, u"OrderPrn"_s, 0);
    s.orderHenpinPrn = intSetting32(p, kihon, u"OrderHenpinPrn"_s, 0);
    s.exShiirePrn = intSetting32(p, kihon, u"Ex_ShiirePrn"_s, 0);
    s.exShiireHenpinPrn = intSetting32(p, kihon, u"Ex_ShiireHenpinPrn"_s, 0);
    s.orderPrnNum = intSetting32(p, kihon, u"OrderPrnNUM"_s, 0, 0);
    s.orderHenpinPrnNum = intSetting32(p, kihon, u"OrderHenpinPrnNUM"_s, 0, 0);
    s.exShiirePrnNum = intSetting32(p, kihon, u"Ex_ShiirePrnNUM"_s, 0, 0);
    s.exShiireHenpinPrnNum = intSetting32(p, kihon, u"Ex_ShiireHenpinPrnNUM"_s, 0, 0);
    s.slipProgramName = p.readString(u"SLIP"_s, u"SlipProgramName"_s);
    s.nipCheck = p.readUpper(u"OTHER"_s, u"NipCheck"_s, u"NO"_s);
    s.endPgName = p.readString(u"OTHER"_s, u"ENDPGNAME"_s);
    // Without the key, Ledgerlist gets NO and every other program YES, so the same Procura.INI can
    // give two programs different values.
    s.vmStocking =
        p.readUpper(u"OTHER"_s, u"VMStocking"_s, program == Program::Ledgerlist ? u"NO"_s : u"YES"_s);
    s.list2ndCode = intSetting32(p, u"OList"_s, u"List2ndCode"_s, 0);

    // Numwrite.ini and COMMON.INI
    s.billNumber = plat::IniFile::load(s.inst.numwriteIni()).readInt(u"Bill"_s, u"BillNumber"_s, 1);
    // Has to follow the setting of inst.installDir, because readBusinessDay() asks inst for the
    // file's path.
    s.businessDay = s.readBusinessDay();

    // Comes after the data folder is mapped: when [DATABASE] has no Path, the database file is
    // VMPOS.sqlite in that folder.
    s.database = databaseConfig(v, s.inst.dataDir, registry);
    return s;
}

// Loads the file anew on each call and leaves the businessDay member alone, so a caller can notice
// a day changed since loading by comparing the two.
QString Settings::readBusinessDay() const {
    return plat::IniFile::load(inst.commonIni()).readString(u"Kihon"_s, u"BusinessDay"_s);
}

} // namespace core
