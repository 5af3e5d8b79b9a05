#include "PgStores.h"

#include "FloorDb.h"

#include <core/Schema.h>

#include <QCoreApplication>
#include <QSqlQuery>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace benchpg {

namespace {

void admin(const core::DatabaseConfig& server, const QString& sql) {
    core::DatabaseConfig c = server;
    c.name = u"postgres"_s;
    core::Database db(c, u"bench_admin"_s);
    db.open();
    db.exec(sql);
}

} // namespace

std::string conninfo(const core::DatabaseConfig& cfg) {
    return (u"host=%1 port=%2 dbname=%3 user=%4"_s.arg(cfg.host).arg(cfg.port).arg(cfg.name, cfg.user))
        .toStdString();
}

void load(const core::DatabaseConfig& server, const QString& name, const QString& sqlitePath) {
    admin(server, u"CREATE DATABASE "_s + name);
    core::DatabaseConfig c = server;
    c.name = name;
    std::vector<floorc::TableColumns> tables;
    for (const core::schema::Table& t : core::schema::tables()) {
        floorc::TableColumns tc{t.name.toStdString(), {}};
        for (const auto& f : t.fields)
            tc.columns.push_back(f.name.toStdString());
        tables.push_back(std::move(tc));
    }
    // The indexes are built once the rows are in, which is several times faster than keeping them
    // up row by row during the copy.
    {
        core::Database db(c, u"bench_load"_s);
        db.open();
        core::schema::create(db);
        for (const core::schema::Table& t : core::schema::tables())
            for (const core::schema::Index& i : t.indexes)
                db.exec(u"DROP INDEX "_s + i.name);
    }
    floorc::copyToPostgres(sqlitePath.toStdString(), conninfo(c), tables);
    core::Database db(c, u"bench_load"_s);
    db.open();
    db.exec(u"SET maintenance_work_mem = '512MB'"_s);
    for (const core::schema::Table& t : core::schema::tables())
        for (const core::schema::Index& i : t.indexes)
            db.exec(i.createStatement(t.name));
    // Statistics for the planner, and the visibility map that lets an index answer alone, as the
    // server's autovacuum keeps them on a store in use.
    db.exec(u"VACUUM ANALYZE"_s);
}

void clone(const core::DatabaseConfig& server, const QString& from, const QString& to) {
    admin(server, u"CREATE DATABASE %1 TEMPLATE %2"_s.arg(to, from));
}

void drop(const core::DatabaseConfig& server, const QString& name) {
    admin(server, u"DROP DATABASE IF EXISTS "_s + name);
}

bool exists(const core::DatabaseConfig& server, const QString& name) {
    core::DatabaseConfig c = server;
    c.name = u"postgres"_s;
    core::Database db(c, u"bench_admin"_s);
    db.open();
    return db.exec(u"SELECT 1 FROM pg_database WHERE datname = :Name"_s, {{u":Name"_s, name}}).next();
}

void withCopies(
    const QString& hostPort, const QString& user, const QString& masterName, const QString& prefix,
    const QString& sqlitePath,
    const std::function<void(const core::DatabaseConfig& ours, const core::DatabaseConfig& floor)>& run) {
    core::DatabaseConfig server;
    server.engine = core::DatabaseConfig::Engine::Postgres;
    server.host = hostPort.section(u':', 0, 0);
    server.port = hostPort.section(u':', 1, 1).toInt();
    server.user = user;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString ours = prefix + QStringLiteral("_bench_") + pid;
    const QString floorName = prefix + QStringLiteral("_floor_") + pid;
    const QString master = masterName.isEmpty() ? prefix + QStringLiteral("_master_") + pid : masterName;
    if (masterName.isEmpty() || !exists(server, master)) {
        std::fprintf(stderr, "copying the store into PostgreSQL\n");
        load(server, master, sqlitePath);
    }
    clone(server, master, ours);
    clone(server, master, floorName);
    // Each copy is written through the server's log; the checkpoints that writing sets off would
    // otherwise still be writing while the first figures are taken. Both copies start from a
    // server that has written them out.
    admin(server, u"CHECKPOINT"_s);
    const auto cleanUp = [&] {
        drop(server, ours);
        drop(server, floorName);
        if (masterName.isEmpty())
            drop(server, master);
    };
    try {
        core::DatabaseConfig cfg = server;
        cfg.name = ours;
        core::DatabaseConfig fc = server;
        fc.name = floorName;
        run(cfg, fc);
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

} // namespace benchpg
