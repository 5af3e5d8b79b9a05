// The latency a user feels, in the programs' real windows (offscreen), each wait timed from the
// first key event until the value waited for has been painted, beside the floor: the same
// database work on the engine's C interface, on its own copy of the store.
//   scan_to_paint     Procura: a 13-digit JAN typed as a scanner types it plus Enter, until the
//                     line's goods name and price are painted (every scan of --scans)
//   post200_to_paint  Procura: F10 of a 200-line order until the issued slip number is painted
//                     (--posts slips)
//   list_to_paint     Ledgerlist: F10 of the supplier list of one month (--from, --to; the month
//                     before the business day) until the first screen of its view is painted
//   import_to_paint   Scanload: F10 of the import of a 100,000-line handheld file until the
//                     counters of the finished import are painted
// Prints "latency/<what>/<goods>/<engine>: median=…ms p99=…ms floor=…ms", the floor a median.
//
//   latency_bench --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME]
//                 [--scans N] [--posts N] [--rounds N] [--from yyyy/mm/dd --to yyyy/mm/dd]
//                 [--only WHAT] [--no-sqlite]
//
// DIR is a demo installation (storedb demo DIR --goods N --transactions M); the windows work on a
// copy of it in a temporary folder. With --pg the store is copied into PostgreSQL as the posting
// benchmark copies it (--pg-master keeps the copy for later runs).

#include "BenchArgs.h"
#include "BenchFrame.h"
#include "FloorImport.h"
#include "LatencyFigures.h"
#include "PgStores.h"
#include "ProcuraLatency.h"
#include "WindowLatency.h"

#include <core/Database.h>
#include <core/Settings.h>
#include <core/orders/GoodsLookup.h>
#include <platform/Clock.h>
#include <platform/Registry.h>
#include <platform/widgets/StoreApplication.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using bench::say;

// A copy of the installation's files in `to`, the database left out (each engine gets its own),
// with a registry file of its own whose journal printer is a file there.
void copyInstallation(const QString& storeDir, const QString& to) {
    QDirIterator it(storeDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u".sqlite"_s) || path.endsWith(u"registry.ini"_s))
            continue;
        const QString target = to + path.mid(storeDir.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(path, target))
            throw std::runtime_error("cannot copy " + path.toStdString());
    }
    QFile reg(to + u"/registry.ini"_s);
    if (!reg.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the registry file");
    reg.write(
        ("[HKEY_LOCAL_MACHINE\\SOFTWARE\\VELMARO\\VMPOS]\nINSTALLDIR=" + to.toUtf8() +
         "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\JOURNAL]\nDevice=file://" +
         to.toUtf8() + "/journal.txt\n"));
    reg.close();
}

// A copy of a SQLite database, on disk before it returns: the figures are not taken while the
// system is still writing the copies out (a gigabyte and more for the largest store), whose
// writing would hold up every read that misses the cache.
void copyDatabase(const QString& from, const QString& to) {
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy the SQLite store");
    QFile copy(to);
    if (!copy.open(QIODevice::ReadWrite) || ::fsync(copy.handle()) != 0)
        throw std::runtime_error("cannot write the copy of the SQLite store to disk");
}

// A program's settings of the store, pointed at the copy in `to` and at the engine's database.
core::Settings settingsOf(core::Program program, const QString& storeDir, const QString& to,
                          const core::DatabaseConfig& db) {
    core::Settings s = core::Settings::loadFrom(program, storeDir, plat::Registry::fromFile(QString()));
    s.inst.installDir = to;
    s.inst.dataDir = to + u"/DATA"_s;
    s.database = db;
    return s;
}

// What the runs type: JANs of 13 digits that find exactly one goods, and goods codes with their
// order price (金額３, as the demo's settings price an order) for the 200-line slips.
struct Keys {
    std::vector<QString> jans, codes;
    std::vector<qint64> prices;
    qint64 goods = 0;
};

// The handheld file of the import, written once into the folder.
QString handheld(const core::Settings& s, const QString& folder) {
    const QString path = folder + u"/HANDY.DAT"_s;
    QFile f(path);
    const QByteArray bytes = floorc::handheldFile(s);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the handheld file");
    return path;
}

Keys pickKeys(const core::DatabaseConfig& cfg, int scans, int posts) {
    core::Database db(cfg, u"keys"_s);
    db.open();
    Keys k;
    k.goods = db.scalar(u"SELECT COUNT(*) FROM GoodsMst"_s).toLongLong();
    std::vector<std::pair<QString, std::pair<QString, qint64>>> all;
    QSqlQuery q = db.exec(u"SELECT ＪＡＮ, 商品コード, 金額３ FROM GoodsMst ORDER BY 商品コード"_s);
    while (q.next())
        all.push_back(
            {q.value(0).toString(), {q.value(1).toString(), std::max<qint64>(1, q.value(2).toLongLong())}});
    QRandomGenerator rng(20080501);
    std::shuffle(all.begin(), all.end(), rng);
    orders::GoodsLookup lookup(db);
    std::set<QString> used;
    for (const auto& [jan, goods] : all) {
        if (int(k.jans.size()) >= scans)
            break;
        if (jan.size() != 13 || !used.insert(goods.first).second)
            continue;
        if (lookup.find(jan, orders::Mode::Order).status == orders::LookupResult::Status::Found)
            k.jans.push_back(jan);
    }
    for (const auto& [jan, goods] : all) {
        if (int(k.codes.size()) >= posts * 200)
            break;
        if (!used.insert(goods.first).second)
            continue;
        k.codes.push_back(goods.first);
        k.prices.push_back(goods.second);
    }
    return k;
}

} // namespace

int main(int argc, char** argv) {
    plat::nameLocalZone(); // as every program does at its start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtime; // the session folder a desktop would give
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    plat::StoreApplication app(argc, argv);
    app.present(u"Procura"_s, u"発注仕入"_s, 15);
    const std::optional<BenchArgs> parsed = BenchArgs::parse(app.arguments(), 1, "latency_bench");
    if (!parsed)
        return 2;
    int scans = 2000, posts = 7;
    QString from = u"2008/04/01"_s, to = u"2008/04/30"_s;
    QString only;
    bool sqlite = true;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const bool more = i + 1 < args.size();
        if (args[i] == u"--scans"_s && more)
            scans = args[++i].toInt();
        else if (args[i] == u"--posts"_s && more)
            posts = args[++i].toInt();
        else if (args[i] == u"--from"_s && more)
            from = args[++i];
        else if (args[i] == u"--to"_s && more)
            to = args[++i];
        else if (args[i] == u"--only"_s && more)
            only = args[++i];
        else if (args[i] == u"--no-sqlite"_s)
            sqlite = false;
    }
    const QString storeDir = QDir(parsed->storeDir).absolutePath();
    // Rounds of the list and of the import (a first list round warms up and is not counted).
    const bool roundsGiven = args.contains(u"--rounds"_s);
    const int listRounds = roundsGiven ? parsed->rounds : 11, importRounds = roundsGiven ? parsed->rounds : 5;
    const auto wanted = [&](const char* what) { return only.isEmpty() || only == QLatin1String(what); };
    return bench::guarded([&] {
        const core::Settings base =
            core::Settings::loadFrom(core::Program::Procura, storeDir, plat::Registry::fromFile(QString()));
        const Keys keys = pickKeys(base.database, scans, posts);
        say(u"store %1: %2 goods, %3 scans, %4 slips of 200 lines"_s.arg(storeDir)
                .arg(keys.goods)
                .arg(keys.jans.size())
                .arg(keys.codes.size() / 200));
        const auto runAll = [&](const char* engine, const core::DatabaseConfig& ours,
                                const core::DatabaseConfig& floor, const QString& folder) {
            copyInstallation(storeDir, folder);
            const latency::ProcuraRun run{settingsOf(core::Program::Procura, storeDir, folder, ours), floor,
                                          keys.jans, keys.codes, keys.prices};
            if (wanted("scan_to_paint"))
                latency::print("scan_to_paint", keys.goods, engine, latency::scanToPaint(run));
            if (wanted("post200_to_paint"))
                latency::print("post200_to_paint", keys.goods, engine, latency::post200ToPaint(run));
            if (wanted("list_to_paint"))
                latency::print(
                    "list_to_paint", keys.goods, engine,
                    latency::listToPaint(
                        {settingsOf(core::Program::Ledgerlist, storeDir, folder, ours), floor, listRounds},
                        from, to));
            if (wanted("import_to_paint")) {
                const latency::WindowRun importRun{
                    settingsOf(core::Program::Scanload, storeDir, folder, ours), floor, importRounds};
                latency::print("import_to_paint", keys.goods, engine,
                               latency::importToPaint(importRun, handheld(importRun.settings, folder)));
            }
        };
        if (sqlite) {
            QTemporaryDir tmp;
            const QString data = tmp.path() + u"/DATA"_s;
            QDir().mkpath(data);
            core::DatabaseConfig ours, floor;
            ours.path = data + u"/VMPOS.sqlite"_s;
            floor.path = data + u"/floor.sqlite"_s;
            copyDatabase(base.database.path, ours.path);
            copyDatabase(base.database.path, floor.path);
            runAll("sqlite", ours, floor, tmp.path());
        }
        if (!parsed->pg.isEmpty())
            benchpg::withCopies(parsed->pg, parsed->pgUser, parsed->pgMaster, u"latency"_s,
                                base.database.path,
                                [&](const core::DatabaseConfig& ours, const core::DatabaseConfig& floor) {
                                    QTemporaryDir tmp;
                                    runAll("postgres", ours, floor, tmp.path());
                                });
    });
}
