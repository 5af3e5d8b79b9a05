// Import benchmark: a handheld data file of 100,000 lines (28-byte records, a JAN code each, the
// goods' supplier and order price from the master) through Scanload's TextImport in mode "新規",
// beside its floor measured in the same run on its own copy of the store: the file read and cut
// into its fields, each code looked up in the goods master in the import's field order, each
// supplier looked up once, and the same staged rows written in one transaction, straight on
// libsqlite3 / libpq (FloorImport). The two staging tables are compared after the first round.
//
//   import_bench --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME] [--rounds N]
//
// Prints "import/handheld_100k/ENGINE: ours=… floor=… ratio=…", medians in milliseconds.

#include "BenchArgs.h"
#include "BenchFrame.h"
#include "FloorDb.h"
#include "FloorImport.h"
#include "PgStores.h"

#include <scanload/ScanloadSettings.h>
#include <scanload/TextImport.h>

#include <platform/Clock.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

using namespace Qt::StringLiterals;

using floorc::FloorImport;
using floorc::handheldFile;
using floorc::stagedRows;

namespace {

using bench::say;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void runEngine(const QString& engine, const core::DatabaseConfig& ours, const core::DatabaseConfig& floorDb,
               std::unique_ptr<floorc::Db> floorConnection, const core::Settings& base, const QString& folder,
               int rounds) {
    const QString path = folder + u"/HANDY.DAT"_s;
    {
        QFile f(path);
        const QByteArray bytes = handheldFile(base);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the handheld file");
    }
    plat::FixedClock clock;
    clock.set(QDateTime(QDate::fromString(base.readBusinessDay(), u"yyyy/MM/dd"_s), QTime(10, 0)));
    scanload::ScanloadSettings options = scanload::ScanloadSettings::from(base);
    options.eosUse = false;
    options.htAddCode = false;
    FloorImport floor(std::move(floorConnection), options,
                      clock.today().toString(u"yyyy-MM-dd"_s).toStdString());
    core::Database db(ours, u"bench"_s);
    db.open();
    std::vector<double> o, f;
    for (int round = 0; round < rounds; ++round) {
        scanload::TextImport import(db, options, clock, folder);
        scanload::ImportRequest request;
        request.fileName = path;
        QElapsedTimer t;
        t.start();
        const scanload::ImportOutcome r = import.run(request);
        o.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!r.committed())
            throw std::runtime_error((u"not imported: "_s + r.message).toStdString());
        f.push_back(floor.run(path.toStdString()));
        if (round == 0) {
            const std::vector<QString> a = stagedRows(ours), b = stagedRows(floorDb);
            if (a != b || a.empty())
                throw std::runtime_error("the floor staged other rows than the import (" +
                                         std::to_string(a.size()) + " / " + std::to_string(b.size()) + ")");
            say(u"  %1: %2 lines read, %3 staged, %4 rejected"_s.arg(engine)
                    .arg(r.counts.read)
                    .arg(r.counts.valid)
                    .arg(r.counts.rejected));
        }
        say(u"  %1 round %2: ours %3 ms, floor %4 ms"_s.arg(engine)
                .arg(round + 1)
                .arg(o.back(), 0, 'f', 0)
                .arg(f.back(), 0, 'f', 0));
    }
    const double om = median(o), fm = median(f);
    bench::printFigure(u"import/handheld_100k/"_s + engine, om, fm, 0);
}

} // namespace

int main(int argc, char** argv) {
    plat::nameLocalZone(); // as every program does at its start
    QCoreApplication app(argc, argv);
    const std::optional<BenchArgs> parsed = BenchArgs::parse(app.arguments(), 5, "import_bench");
    if (!parsed)
        return 2;
    const QString& storeDir = parsed->storeDir;
    const QString& pg = parsed->pg;
    const QString& pgUser = parsed->pgUser;
    const QString& pgMaster = parsed->pgMaster;
    const int rounds = parsed->rounds;
    return bench::guarded([&] {
        const core::Settings base =
            core::Settings::loadFrom(core::Program::Scanload, storeDir, plat::Registry::fromFile(QString()));
        QTemporaryDir tmp;
        {
            core::DatabaseConfig cfg;
            cfg.engine = core::DatabaseConfig::Engine::Sqlite;
            cfg.path = tmp.path() + u"/ours.sqlite"_s;
            core::DatabaseConfig fc = cfg;
            fc.path = tmp.path() + u"/floor.sqlite"_s;
            if (!QFile::copy(base.database.path, cfg.path) || !QFile::copy(base.database.path, fc.path))
                throw std::runtime_error("cannot copy the SQLite store");
            runEngine(u"sqlite"_s, cfg, fc, floorc::openSqlite(fc.path.toStdString()), base, tmp.path(),
                      rounds);
        }
        if (!pg.isEmpty())
            benchpg::withCopies(pg, pgUser, pgMaster, u"import"_s, base.database.path,
                                [&](const core::DatabaseConfig& cfg, const core::DatabaseConfig& fc) {
                                    runEngine(u"postgres"_s, cfg, fc,
                                              floorc::openPostgres(benchpg::conninfo(fc)), base, tmp.path(),
                                              rounds);
                                });
    });
}
