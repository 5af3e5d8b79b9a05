// Lists benchmark: the supplier, slip and goods lists of one month (about 100,000 rows of a store
// with two years of history) as the program builds them, statement plus view rows through the
// view-filling functions, each beside its floor measured in the same run: the same statement with
// the same values on the engine's C interface (libsqlite3, libpq), every row read into memory.
//
//   list_bench --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME] [--rounds N]
//              [--from yyyy-mm-dd --to yyyy-mm-dd]
//
// DIR is a demo installation (storedb demo DIR --transactions N). SQLite reads its database as it
// is; with --pg the lists read the PostgreSQL copy of the same store named by --pg-master (the
// lookup benchmark keeps it) or, without one, the transaction table and the goods master are
// copied into a new PostgreSQL database, dropped at the end. Prints "list/VIEW_100k/ENGINE: ours=… floor=…
// ratio=…" with the medians in milliseconds.

#include "BenchFrame.h"
#include "ListFloor.h"
#include "PgStores.h"

#include <ledgerlist/ListFill.h>
#include <ledgerlist/ListQuery.h>
#include <platform/Clock.h>
#include <tools/storedb/BulkInsert.h>

#include <core/Schema.h>
#include <core/Settings.h>
#include <platform/Registry.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace ledgerlist;
using listfloor::FloorRow;
using listfloor::pgFloor;
using listfloor::sqliteFloor;

namespace {

using bench::say;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Case {
    const char* name;
    Grouping grouping;
};

void runEngine(const QString& engine, const core::Database& db,
               const std::function<size_t(const ListStatement&)>& floor, const QDate& from, const QDate& to,
               int rounds) {
    const ConditionTexts texts{from.toString(u"yyyy/MM/dd"_s),
                               to.toString(u"yyyy/MM/dd"_s),
                               u"0"_s,
                               u"9999"_s,
                               u"1"_s,
                               u"9999"_s,
                               u"1"_s,
                               u"9"_s};
    const ListSettings settings;
    const Case cases[] = {
        {"supplier", Grouping::Supplier}, {"slip", Grouping::Slip}, {"goods", Grouping::Goods}};
    for (const Case& c : cases) {
        const auto conv = convertConditions(ListKind::Order, c.grouping, DateBasis::Processing, texts, false);
        const ListConditions cond = std::get<ListConditions>(conv);
        const ListStatement st = listStatement(cond, settings, db.dialect());
        std::vector<double> ours, floors;
        size_t ourRows = 0, floorRows = 0, gridRows = 0;
        for (int i = 0; i < rounds; ++i) {
            // Alternate so both see the same state of the machine and the caches.
            QElapsedTimer t;
            t.start();
            const std::vector<ListRow> rows = runList(db, cond, settings);
            const ListGrid grid = fillView(rows, cond, settings);
            ours.push_back(double(t.nsecsElapsed()) / 1e6);
            ourRows = rows.size();
            gridRows = grid.rows.size();
            t.restart();
            floorRows = floor(st);
            floors.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        if (ourRows != floorRows)
            throw std::runtime_error("ours and the floor read different row counts");
        const double o = median(ours), f = median(floors);
        say(u"  %1: %2 result rows, %3 grid rows"_s.arg(QString::fromLatin1(c.name))
                .arg(ourRows)
                .arg(gridRows));
        bench::printFigure(u"list/%1_100k/%2"_s.arg(QLatin1String(c.name), engine), o, f, 1);
    }
}

void copyTables(const core::Database& from, core::Database& to) {
    core::WriteTransaction t(to);
    for (const QString& name : {u"Hattyu"_s, u"GoodsMst"_s}) {
        const core::schema::Table* table = core::schema::table(name);
        QStringList fields;
        std::vector<bool> boolean;
        for (const auto& f : table->fields) {
            fields << f.name;
            boolean.push_back(f.type == core::schema::Field::Type::Boolean);
        }
        storedb::BulkInsert insert(to, *table, fields);
        QSqlQuery q = from.exec(u"SELECT "_s + fields.join(u", "_s) + u" FROM "_s + table->name);
        QList<QVariant> batch;
        qint64 rows = 0;
        while (q.next()) {
            for (int i = 0; i < fields.size(); ++i) {
                // SQLite keeps logical fields as 0 and 1.
                const QVariant v = q.value(i);
                batch << (boolean[size_t(i)] && !v.isNull() ? QVariant(v.toBool()) : v);
            }
            if (++rows % 5000 == 0) {
                insert.insert(batch);
                batch.clear();
            }
        }
        if (!batch.isEmpty())
            insert.insert(batch);
        say(u"  %1: %2 rows"_s.arg(name).arg(rows));
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv) {
    plat::nameLocalZone(); // as every program does at its start
    QCoreApplication app(argc, argv);
    QString storeDir, pg, pgMaster, pgUser = qEnvironmentVariable("USER");
    int rounds = 11;
    QDate from(2008, 4, 1), to(2008, 4, 30);
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        const QString value = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == u"--store"_s)
            storeDir = value, ++i;
        else if (a == u"--pg"_s)
            pg = value, ++i;
        else if (a == u"--pg-user"_s)
            pgUser = value, ++i;
        else if (a == u"--pg-master"_s)
            pgMaster = value, ++i;
        else if (a == u"--rounds"_s)
            rounds = std::max(1, value.toInt()), ++i;
        else if (a == u"--from"_s)
            from = QDate::fromString(value, Qt::ISODate), ++i;
        else if (a == u"--to"_s)
            to = QDate::fromString(value, Qt::ISODate), ++i;
        else
            storeDir.clear(), i = int(args.size());
    }
    if (storeDir.isEmpty() || !from.isValid() || !to.isValid()) {
        std::fprintf(stderr,
                     "usage: list_bench --store DIR [--pg HOST:PORT] [--pg-user USER] [--pg-master NAME] "
                     "[--rounds N] [--from yyyy-mm-dd --to yyyy-mm-dd]\n");
        return 2;
    }
    return bench::guarded([&] {
        const plat::Registry registry = plat::Registry::fromFile(storeDir + u"/registry.ini"_s);
        const core::Settings base = core::Settings::load(core::Program::Ledgerlist, registry);
        core::Database store(base.database, u"store"_s);
        store.open();
        const qint64 inRange =
            store
                .scalar(u"SELECT COUNT(*) FROM Hattyu WHERE 取込日 >= :F AND 取込日 <= :T"_s,
                        {{u":F"_s, from}, {u":T"_s, to}})
                .toLongLong();
        const qint64 all = store.scalar(u"SELECT COUNT(*) FROM Hattyu"_s).toLongLong();
        say(u"store %1: %2 rows, %3 from %4 to %5"_s.arg(storeDir).arg(all).arg(inRange).arg(
            from.toString(Qt::ISODate), to.toString(Qt::ISODate)));
        {
            sqlite3* c = nullptr;
            if (sqlite3_open_v2(base.database.path.toUtf8().constData(), &c, SQLITE_OPEN_READONLY, nullptr) !=
                SQLITE_OK)
                throw std::runtime_error("cannot open the SQLite store");
            std::vector<FloorRow> rows;
            runEngine(
                u"sqlite"_s, store, [&](const ListStatement& st) { return sqliteFloor(c, st, rows); }, from,
                to, rounds);
            sqlite3_close(c);
        }
        if (!pg.isEmpty()) {
            core::DatabaseConfig cfg;
            cfg.engine = core::DatabaseConfig::Engine::Postgres;
            cfg.host = pg.section(u':', 0, 0);
            cfg.port = pg.section(u':', 1, 1).toInt();
            cfg.user = pgUser;
            cfg.name = u"postgres"_s;
            // The lists only read: the kept copy of the store serves as it is.
            const bool kept = !pgMaster.isEmpty() && benchpg::exists(cfg, pgMaster);
            const QString name = kept ? pgMaster : u"list_bench_%1"_s.arg(QCoreApplication::applicationPid());
            const auto drop = [&] {
                if (kept)
                    return;
                core::DatabaseConfig a = cfg;
                core::Database admin(a, u"admin"_s);
                admin.open();
                admin.exec(u"DROP DATABASE IF EXISTS "_s + name);
            };
            if (!kept) {
                core::Database admin(cfg, u"admin"_s);
                admin.open();
                admin.exec(u"CREATE DATABASE "_s + name);
            }
            try {
                core::DatabaseConfig c = cfg;
                c.name = name;
                core::Database target(c, u"bench"_s);
                target.open();
                if (!kept) {
                    core::schema::create(target);
                    say(u"copying the transaction table and the goods master into PostgreSQL"_s);
                    copyTables(store, target);
                    target.exec(u"ANALYZE"_s);
                }
                const QByteArray info =
                    u"host=%1 port=%2 user=%3 dbname=%4"_s.arg(c.host).arg(c.port).arg(c.user, name).toUtf8();
                PGconn* conn = PQconnectdb(info.constData());
                if (PQstatus(conn) != CONNECTION_OK)
                    throw std::runtime_error(PQerrorMessage(conn));
                std::vector<FloorRow> rows;
                runEngine(
                    u"postgres"_s, target, [&](const ListStatement& st) { return pgFloor(conn, st, rows); },
                    from, to, rounds);
                PQfinish(conn);
            } catch (...) {
                drop();
                throw;
            }
            drop();
        }
    });
}
