#pragma once

#include "Database.h"

#include <platform/IniFile.h>
#include <platform/Registry.h>

#include <QString>

#include <limits>

namespace core {

enum class Program { Procura, Scanload, Ledgerlist, Formprint };

// Where the installation's files are. Paths are Linux paths: Windows settings are mapped through
// the registry's [DRIVES] section; names are resolved case-insensitively when opened.
struct Installation {
    QString installDir; // INSTALLDIR, no trailing slash
    QString dataDir;    // VMPOS.INI [SYSTEM] DATADIR, mapped, no trailing slash
    QString vmposIni() const { return installDir + QStringLiteral("/VMPOS.INI"); }
    QString procuraIni() const { return installDir + QStringLiteral("/Procura.INI"); }
    QString numwriteIni() const { return dataDir + QStringLiteral("/Numwrite.ini"); }
    QString commonIni() const { return dataDir + QStringLiteral("/COMMON.INI"); }
    QString dayFolder() const { return dataDir + QStringLiteral("/D"); }
    QString stationFolder() const { return installDir + QStringLiteral("/STN"); }
    QString lanLockFile() const { return dataDir + QStringLiteral("/VMPOS.LCK"); }
    // D + SHOPCODE + ".DAY" in the day folder.
    QString dailyReport(const QString& day, const QString& shopCode) const;
    // D + SHOPCODE + STATION (two digits) + ".DAY" in the station folder.
    QString stationReport(const QString& day, const QString& shopCode, int station) const;
    // D + SHOPCODE + ".LOG" in the day folder.
    QString operationLog(const QString& day, const QString& shopCode) const;
};

// The shared settings of the installation, read once at program start. Every key has its default; switches
// are upper-cased ("YES" is on). Keys of one program only (Scanload's HANDY/EOS, the lists', the
// slip printing's) are read by that program from the loaded files below.
struct Settings {
    Program program = Program::Procura;
    Installation inst;

    // VMPOS.INI
    QString dataDirSetting;                    // DATADIR as written ("C:\VMPOS\DATA")
    QString shopCode = QStringLiteral("0000"); // SHOPCODE, normalised to four digits
    QString shopName;
    int station = 1;
    int dayLimitTime = 0;
    QString koshinTimeUse = QStringLiteral("NO");
    int koshinTime = 0;
    QString weekSet;
    QString netUse = QStringLiteral("NO");
    qint64 startBillNo = 0;
    int logJanInput = 0;
    int logSubGUse = 0;
    QString journalUse = QStringLiteral("NO");
    QString journalName;
    QString gmstShiireCodeChg = QStringLiteral("NO");
    QString gmstPriceChg = QStringLiteral("NO");
    int ginfoDisp = 0;
    int labelSelectShiire = 2;
    QString shiireBarcodeSelect = QStringLiteral("NO");
    QString shirePricecardPrint = QStringLiteral("NO");
    QString dounyubiSiireChg = QStringLiteral("NO");
    QString recycleUse = QStringLiteral("NO");
    int taxRate = 5; // 5 in Procura, 0 in Formprint
    int tanpinCalcTaxMethod = 1;
    int tagPricePat = 3;
    QString kaiTagPrint = QStringLiteral("NO");
    int kaiPrnIndex = 0;
    int teikaPrint = 0;
    int gnameSubPrint = 0;
    QString katabanTagPrint = QStringLiteral("NO");
    int gcodeJanPrint = 0;
    QString printCode = QStringLiteral("0");
    QString logoName;
    QString itakuShiire = QStringLiteral("NO");
    QString itakuShiireBumon;
    QString itakuShiireBumonEnd;
    QString eosUse = QStringLiteral("NO");
    QString htAddCode = QStringLiteral("NO");

    // Procura.INI
    int order2ndCode = 0;
    int orderPrice = 3;
    int shiirePrice = 3;
    QString priceNoUse = QStringLiteral("NO");
    QString deliveryDayOff = QStringLiteral("NO");
    QString deliveredplaceOff = QStringLiteral("NO");
    int dbDelete = 0;
    QString gmstShiireChk = QStringLiteral("NO");
    QString secondCodeUse = QStringLiteral("NO");     // 2ndCodeUse
    int secondCodeDigit = 7;                          // 2ndCodeDigit
    QString secondCodeThrough = QStringLiteral("NO"); // 2ndCodeThrough
    int orderPrn = 0, orderHenpinPrn = 0, exShiirePrn = 0, exShiireHenpinPrn = 0;
    int orderPrnNum = 0, orderHenpinPrnNum = 0, exShiirePrnNum = 0, exShiireHenpinPrnNum = 0;
    QString slipProgramName;
    QString nipCheck = QStringLiteral("NO");
    QString endPgName;
    QString vmStocking = QStringLiteral("YES"); // "YES" in Procura, "NO" in Ledgerlist
    int list2ndCode = 0;

    // Numwrite.ini
    qint64 billNumber = 1;
    // COMMON.INI
    QString businessDay; // "2008/05/01"

    // VMPOS.INI [DATABASE]
    DatabaseConfig database;

    // The files as read, for the keys of one program.
    plat::IniFile vmposFile;
    plat::IniFile procuraFile;

    bool on(const QString& sw) const { return sw == QStringLiteral("YES"); }
    bool lanMode() const { return on(netUse); }
    bool stocking() const { return on(vmStocking); }

    // Reads everything for a program from the installation the registry names. Throws SetupError
    // when INSTALLDIR is empty, missing or names no folder, when a path setting has an unmapped
    // drive letter or no drive at all (rooted or relative), when SHOPCODE is not a number, or when
    // an integer setting is outside its range (hours 0..23, STATION 0..99, DbDelete 0..3650,
    // StartBillNo 0..9999, TAXRATE 0..100, counts >= 0, every other within int). A value that is
    // not a number still gives the default.
    static Settings load(Program program, const plat::Registry& registry);
    // The same from a known installation directory.
    static Settings loadFrom(Program program, const QString& installDir, const plat::Registry& registry);

    // Re-reads COMMON.INI's BusinessDay (the business-day re-check does this before every update).
    QString readBusinessDay() const;
};

// An integer setting: missing, or not a decimal number, gives def (as IniFile::readInt); a number
// outside min … max throws SetupError naming the file, the key and the range.
qint64 intSetting(const plat::IniFile& ini, const QString& section, const QString& key, qint64 def,
                  qint64 min = std::numeric_limits<int>::min(), qint64 max = std::numeric_limits<int>::max());

} // namespace core
