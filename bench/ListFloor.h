#pragma once

// The floor of a list: the list's statement with the same values on the engine's C interface
// (libsqlite3, libpq), every row read into memory.

#include <ledgerlist/ListQuery.h>

#include <string>
#include <vector>

struct sqlite3;
struct pg_conn;

namespace listfloor {

// One value of a floor row, as the C interface hands it over.
struct Value {
    bool null = true;
    long long number = 0;
    std::string text;
};
using FloorRow = std::vector<Value>;

// The rows read; the statement prepared for this run (its text depends on the conditions).
size_t sqliteFloor(sqlite3* db, const ledgerlist::ListStatement& st, std::vector<FloorRow>& rows);
size_t pgFloor(pg_conn* conn, const ledgerlist::ListStatement& st, std::vector<FloorRow>& rows);

} // namespace listfloor
