#pragma once

#include <core/Database.h>

#include <QString>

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

} // namespace benchpg
