/*
 * Builds a complete demo installation in a folder: a filled SQLite store database, the INI files,
 * a zero-filled daily report and a registry file that points at the folder. create() checks the
 * options before it touches the disk, has buildDatabase() fill the database under a temporary
 * name, then writes the settings and puts the registry file in place at the end. Both steps use
 * weekSetFor(), so the week start given to the history is the one VMPOS.INI names. The helpers at
 * the top turn file failures into ToolError with the path in the text.
 */
#include "DemoInstallation.h"

#include "DemoDay.h"
#include "DemoHistory.h"
#include "ProgressLine.h"

#include "ToolError.h"

#include <core/Schema.h>

#include <platform/IniFile.h>
#include <platform/PosPrinter.h>
#include <platform/Registry.h>
#include <platform/ReplaceFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace storedb {

namespace {

constexpr int DailyReportSize = 65536;

void makeDir(const QString& path) {
    if (!QDir().mkpath(path))
        throw ToolError(QStringLiteral("cannot create the folder %1").arg(path));
}

// A file that is not there counts as removed; only one that stays behind is an error.
void removeFile(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw ToolError(QStringLiteral("cannot remove the file %1").arg(path));
}

// SQLite finds these side files by the database's name, so a -wal or -journal left from an older
// file could be applied to a new database of the same name. They go together with the main file,
// which the empty suffix stands for.
void removeDatabaseFiles(const QString& path) {
    for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s})
        removeFile(path + suffix);
}

void saveIni(plat::IniFile& ini, const QString& path) {
    try {
        ini.saveAs(path);
    } catch (const std::runtime_error& e) {
        throw ToolError(
            QStringLiteral("cannot write the file %1: %2").arg(path, QString::fromUtf8(e.what())));
    }
}

void writeZeroFile(const QString& path, int size) {
    plat::ReplaceError failure;
    if (!plat::replaceFile(path, QByteArray(size, '\0'), &failure))
        throw ToolError(QStringLiteral("cannot write the file %1: %2").arg(path, failure.text));
}

QString dayText(const QDate& d) {
    return d.toString(u"yyyy/MM/dd"_s);
}

} // namespace

// dayOfWeek() runs from 1 for Monday to 7 for Sunday. A Monday goes back 21 days, a Thursday 3 +
// 21 = 24 and a Sunday 6 + 21 = 27, so the days of one week all give the same Monday.
QDate DemoInstallation::weekSetFor(const QDate& day) {
    return day.addDays(-(day.dayOfWeek() - 1) - 21);
}

DemoCounts DemoInstallation::buildDatabase(const QString& path, const DemoOptions& options) {
    namespace schema = core::schema;
    core::DatabaseConfig cfg;
    cfg.engine = core::DatabaseConfig::Engine::Sqlite;
    cfg.path = path;
    core::Database db(cfg, u"storedb-demo"_s);
    db.open();
    // A new file that nobody else opens and that is thrown away if the run fails: no journal and
    // no syncing while it is filled. WAL and synchronous=FULL are set again before it is closed.
    db.exec(u"PRAGMA journal_mode=OFF"_s);
    db.exec(u"PRAGMA synchronous=OFF"_s);
    // A negative cache_size is in KiB, so this allows 256 MiB of pages.
    db.exec(u"PRAGMA cache_size=-262144"_s);
    db.exec(u"PRAGMA temp_store=MEMORY"_s);
    db.exec(u"PRAGMA threads=4"_s); // the index builds sort with helper threads
    schema::create(db);
    // Secondary indexes are built once the rows are in, not kept up to date row by row.
    for (const schema::Table& t : schema::tables())
        for (const schema::Index& i : t.indexes)
            db.exec(u"DROP INDEX IF EXISTS %1"_s.arg(i.name));

    DemoCounts counts;
    {
        // Masters, history and indexes are committed together. With the journal off there is
        // nothing to roll back from, so after an exception the file has to be dropped, which
        // create() does.
        core::WriteTransaction tx(db);
        DemoMasters masters(db, options.goods, options.day);
        masters.setProgress(options.progress);
        counts = masters.write();
        DemoHistory history(db, options.day, weekSetFor(options.day));
        history.setProgress(options.progress);
        counts.transactions = history.write(options.transactions);
        qint64 indexes = 0, built = 0;
        for (const schema::Table& t : schema::tables())
            indexes += qint64(t.indexes.size());
        if (options.progress)
            options.progress->begin(u"indexes"_s, indexes, u"indexes"_s);
        for (const schema::Table& t : schema::tables())
            for (const schema::Index& i : t.indexes) {
                db.exec(i.createStatement(t.name));
                if (options.progress)
                    options.progress->update(++built);
            }
        if (options.progress)
            options.progress->end();
        tx.commit();
    }
    // SQLite does not switch to WAL or change synchronous inside a transaction, so both wait for
    // the commit.
    db.exec(u"PRAGMA journal_mode=WAL"_s);
    db.exec(u"PRAGMA synchronous=FULL"_s);
    schema::requireComplete(db);
    // Closing the last connection folds the WAL into the main file and removes it, so create() can
    // rename a single file.
    db.close();
    return counts;
}

DemoResult DemoInstallation::create(const DemoOptions& options) {
    if (options.dir.isEmpty())
        throw ToolError(QStringLiteral("name the folder for the demo installation"));
    if (options.goods < 1 || options.goods > MaxGoods)
        throw ToolError(QStringLiteral("the number of goods must be 1 to %1").arg(MaxGoods));
    if (options.transactions < 0 || options.transactions > MaxTransactions)
        throw ToolError(QStringLiteral("the number of transactions must be 0 to %1").arg(MaxTransactions));
    if (!options.day.isValid())
        throw ToolError(QStringLiteral("the business day is not a valid date"));
    // Stored as an absolute path, so that it does not depend on the folder this tool was started
    // in.
    QString slipProgram;
    if (!options.slipProgram.isEmpty()) {
        const QFileInfo program(options.slipProgram);
        if (!program.isFile() || !program.isExecutable())
            throw ToolError(QStringLiteral("the slip program %1 does not exist or cannot be run")
                                .arg(options.slipProgram));
        slipProgram = program.absoluteFilePath();
    }

    const QString dir = QDir::cleanPath(QDir(options.dir).absolutePath());
    const QDir folder(dir);
    // Hidden entries count as content too, so a folder that only looks empty is refused as well. A
    // folder that does not exist yet passes.
    if (folder.exists() && !folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) &&
        !options.force)
        throw ToolError(QStringLiteral("The folder %1 is not empty. Nothing was changed. To make the demo "
                                       "installation in it anew, add --force.")
                            .arg(dir));

    DemoResult result;
    result.inst.installDir = dir;
    result.inst.dataDir = dir + u"/DATA"_s;
    result.registryPath = dir + u"/registry.ini"_s;
    const core::Installation& inst = result.inst;
    makeDir(inst.dayFolder());

    // The database is filled under a temporary name and renamed when it is complete.
    const QString dbPath = inst.dataDir + u"/VMPOS.sqlite"_s;
    const QString building = dbPath + u".building"_s;
    // An interrupted earlier run can have left a half-filled file under this name.
    removeDatabaseFiles(building);
    try {
        result.counts = buildDatabase(building, options);
    } catch (...) {
        // A failure of the cleanup is swallowed so that the rethrow below reports the error that
        // stopped the build.
        try {
            removeDatabaseFiles(building);
        } catch (...) {
        }
        throw;
    }
    // QFile::rename() does not overwrite, so the old database has to go first. It is removed only
    // now, when its replacement is complete.
    removeDatabaseFiles(dbPath);
    if (!QFile::rename(building, dbPath))
        throw ToolError(QStringLiteral("cannot rename %1 to %2").arg(building, dbPath));

    // The first row DemoMasters writes to Shop has this same code, and its name is the SHOPNAME
    // below; change them together.
    const QString shop = QString::fromLatin1(ShopCode);
    {
        plat::IniFile ini;
        ini.writeString(u"SYSTEM"_s, u"DATADIR"_s, inst.dataDir);
        ini.writeString(u"KIHON"_s, u"SHOPCODE"_s, shop);
        ini.writeString(u"KIHON"_s, u"SHOPNAME"_s, u"デモ商店 本店"_s);
        ini.writeString(u"KIHON"_s, u"STATION"_s, u"1"_s);
        ini.writeString(u"KIHON"_s, u"WeekSet"_s, dayText(weekSetFor(options.day)));
        ini.writeString(u"KIHON"_s, u"NetUse"_s, u"NO"_s);
        ini.writeString(u"KIHON"_s, u"StartBillNo"_s, u"1"_s);
        ini.writeString(u"KIHON"_s, u"TAXRATE"_s, u"5"_s);
        ini.writeString(u"KIHON"_s, u"JOURNALUSE"_s, u"YES"_s);
        ini.writeString(u"KIHON"_s, u"JOURNALNAME"_s, u"JOURNAL"_s);
        ini.writeString(u"DATABASE"_s, u"Driver"_s, u"SQLITE"_s);
        saveIni(ini, inst.vmposIni());
    }
    {
        plat::IniFile ini;
        ini.writeString(u"KIHON"_s, u"Order2ndCode"_s, u"0"_s);
        ini.writeString(u"KIHON"_s, u"OrderPrice"_s, u"3"_s);
        ini.writeString(u"KIHON"_s, u"ShiirePrice"_s, u"3"_s);
        ini.writeString(u"KIHON"_s, u"DbDelete"_s, u"0"_s);
        for (const char* count :
             {"OrderPrnNUM", "OrderHenpinPrnNUM", "Ex_ShiirePrnNUM", "Ex_ShiireHenpinPrnNUM"})
            ini.writeString(u"KIHON"_s, QString::fromLatin1(count), u"1"_s);
        ini.writeString(u"SLIP"_s, u"SlipProgramName"_s, slipProgram);
        ini.writeString(u"OTHER"_s, u"NipCheck"_s, u"NO"_s);
        ini.writeString(u"OTHER"_s, u"VMStocking"_s, u"YES"_s);
        saveIni(ini, inst.procuraIni());
    }
    {
        plat::IniFile ini;
        ini.writeString(u"Kihon"_s, u"BusinessDay"_s, dayText(options.day));
        saveIni(ini, inst.commonIni());
    }
    {
        plat::IniFile ini;
        ini.writeString(u"Bill"_s, u"BillNumber"_s, u"1"_s);
        saveIni(ini, inst.numwriteIni());
    }
    // A day's log left by an installation made here before would not agree with the new store.
    removeFile(inst.operationLog(options.day.toString(u"yyyyMMdd"_s), shop));
    writeZeroFile(inst.dailyReport(options.day.toString(u"yyyyMMdd"_s), shop), DailyReportSize);
    // The registry file goes in place last: until then the installation is not complete.
    const QString registryPart = result.registryPath + u".part"_s;
    {
        plat::IniFile ini;
        ini.writeString(QString::fromLatin1(plat::Registry::PosKey), u"INSTALLDIR"_s, dir);
        // No POS printer in a demo: the journal of every posting goes to a text file.
        ini.writeString(QString::fromLatin1(plat::PosPrinter::DeviceKeyPrefix) + u"JOURNAL"_s, u"Device"_s,
                        u"file://"_s + dir + u"/journal.txt"_s);
        saveIni(ini, registryPart);
    }
    if (options.firstDay) {
        // The slips are posted through the part file, since this run's registry does not have its
        // final name yet. The clock is built from the chosen day and time, not from the system's.
        const plat::Registry registry = plat::Registry::fromFile(registryPart);
        const plat::FixedClock clock(QDateTime(options.day, options.time));
        result.daySlips = DemoDay(registry, clock).post();
        result.handheldFile = dir + u"/HANDY.DAT"_s;
        DemoDay::writeHandheldFile(registry, result.handheldFile);
    }
    // The rename needs a free name, as with the database above; with force an older registry file
    // may still hold it.
    removeFile(result.registryPath);
    if (!QFile::rename(registryPart, result.registryPath))
        throw ToolError(QStringLiteral("cannot rename %1 to %2").arg(registryPart, result.registryPath));
    return result;
}

} // namespace storedb
