#pragma once

#include <core/Database.h>

#include <QString>

#include <functional>
#include <string>

namespace benchpg {

// libpq's connection string of a configuration.
std::string conninfo(const core::DatabaseConfig& cfg);

// Makes the database `name` on the server of `server` (a configuration naming any database there)
// with the store's tables and copies every table of the SQLite store into it, then ANALYZE.
void load(const core::DatabaseConfig& server, const QString& name, const QString& sqlitePath);
// A new database `to` as a copy of `from` (nobody may be connected to `from`).
void clone(const core::DatabaseConfig& server, const QString& from, const QString& to);
void drop(const core::DatabaseConfig& server, const QString& name);
// True when the server has the database.
bool exists(const core::DatabaseConfig& server, const QString& name);

// For a benchmark's two sides on PostgreSQL ("host:port" as user): the store is copied once into
// a master database (kept when named by masterName, else made for this run and dropped), ours and
// the floor each get a copy of it named after prefix, run works on them, and the copies are dropped
// whatever run throws.
void withCopies(
    const QString& hostPort, const QString& user, const QString& masterName, const QString& prefix,
    const QString& sqlitePath,
    const std::function<void(const core::DatabaseConfig& ours, const core::DatabaseConfig& floor)>& run);

} // namespace benchpg
