#pragma once

// The floors of the benchmarks: the same statements written straight on the engines' C interfaces
// (libsqlite3, libpq), prepared once, with positional parameters. Nothing here goes through Qt.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct pg_conn;

namespace floorc {

// A bound value: NULL, a whole number or a text (dates as "yyyy-mm-dd").
using Value = std::variant<std::monostate, std::int64_t, std::string>;
using Row = std::vector<std::optional<std::string>>;
using Rows = std::vector<Row>;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What read() hands back instead of rows: the number of rows and a sum over every value, each
// taken where the engine keeps it (a whole number as a number, a text by its pointer and length),
// so no value goes unread and none is copied.
struct Digest {
    std::int64_t rows = 0;
    std::uint64_t sum = 0;
};

// A PostgreSQL array literal of the values ({1,"a b",NULL}), for the one-statement row
// sets bound as one array per field and unnested by the server.
std::string arrayLiteral(const std::vector<Value>& values);

// One connection. Statements are queued and run by flush(): SQLite runs each at once, PostgreSQL
// sends the queue as one pipeline and waits for every result at the end.
class Db {
public:
    virtual ~Db() = default;
    // sql with ?1, ?2 … (SQLite) / the same numbers turned into $1, $2 … (PostgreSQL).
    virtual int prepare(const std::string& sql) = 0;
    // Runs (SQLite) or queues (PostgreSQL) a prepared statement; its rows go to *out, and the
    // number of rows it changed to *changed.
    virtual void queue(int statement, const std::vector<Value>& params, Rows* out = nullptr,
                       long* changed = nullptr) = 0;
    virtual void flush() = 0;
    // A statement without parameters (BEGIN, COMMIT) queued like a prepared one.
    virtual void queueText(const std::string& sql, Rows* out = nullptr) = 0;
    // Runs a prepared statement at once and reads its rows in place.
    virtual Digest read(int statement, const std::vector<Value>& params) = 0;
    // Whether the engine takes a row set as one array per field (PostgreSQL).
    virtual bool unnests() const = 0;
    // The write transaction's opening, queued (BEGIN IMMEDIATE / BEGIN + advisory lock).
    virtual void queueBeginWrite() = 0;
    // A statement without parameters, run at once.
    virtual void exec(const std::string& sql) = 0;
    // The write transaction as the program takes it (BEGIN IMMEDIATE / BEGIN + advisory lock).
    virtual void beginWrite() = 0;
    void commit() { exec("COMMIT"); }
};

// SQLite in WAL mode with synchronous=FULL, as the program opens it.
std::unique_ptr<Db> openSqlite(const std::string& path);
// PostgreSQL: "host=… port=… dbname=… user=…".
std::unique_ptr<Db> openPostgres(const std::string& conninfo);

// The posting's file work, byte for byte the same sizes and the same syncs: the operation log's
// records appended under a lock (no sync), the daily report read and written back whole and
// synced under a range lock, the slip counter file written to a new file, synced and renamed.
void appendLog(const std::string& path, std::size_t bytes);
void rewriteDailyReport(const std::string& path);
void rewriteCounter(const std::string& path, const std::string& text);

} // namespace floorc

namespace floorc {

// Copies tables of a SQLite store into a PostgreSQL database whose tables exist, with COPY: each
// table's columns in the order given.
struct TableColumns {
    std::string table;
    std::vector<std::string> columns;
};
void copyToPostgres(const std::string& sqlitePath, const std::string& conninfo,
                    const std::vector<TableColumns>& tables);

} // namespace floorc
