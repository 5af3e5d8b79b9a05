/*
 * Runs the same prepared SQL directly on libsqlite3 or libpq behind one Db interface, with plain
 * POSIX file writes and a bulk table copy beside it. A caller prepares a statement once, keeps the
 * number it gets back, queues executions under that number and then calls flush(). The SQLite
 * class runs a statement inside queue(), while the PostgreSQL class only sends it there and fills
 * the caller's rows and counts in flush(), so results may be used only after flush(). A statement
 * that fails throws Error with the engine's message, from queue() on SQLite and from flush() on
 * PostgreSQL.
 */
#include "FloorDb.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>

namespace floorc {

namespace {

// Both beginWrite() and queueBeginWrite() lock on this one key, so writers exclude each other
// whichever way they open the transaction.
constexpr std::int64_t WriteLockKey = 0x564D504F53; // the program's advisory lock key
// The number of bytes rewriteDailyReport() reads, writes back and locks; a shorter file makes its
// read come up short and throw.
constexpr std::size_t DailyReportSize = 65536;

// ----------------------------------------------------------------------------------- SQLite
class Sqlite final : public Db {
public:
    explicit Sqlite(const std::string& path) {
        // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database.
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw Error("sqlite open " + path + ": " + sqlite3_errmsg(m_db));
        exec("PRAGMA journal_mode=WAL");
        // FULL syncs the WAL at each commit, so the measured commits include the cost of the disk
        // sync.
        exec("PRAGMA synchronous=FULL");
        // A lock held by another connection is waited for up to 10 seconds before a statement
        // fails as busy.
        exec("PRAGMA busy_timeout=10000");
        // SQLite's LIKE ignores ASCII case by default; this makes it case-sensitive, as it is in
        // PostgreSQL.
        exec("PRAGMA case_sensitive_like=ON");
    }
    ~Sqlite() override {
        // The statements go first, because sqlite3_close refuses to close a connection that still
        // has unfinalized ones.
        for (sqlite3_stmt* s : m_statements)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    int prepare(const std::string& sql) override {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(m_db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
            SQLITE_OK)
            throw Error(std::string("sqlite prepare: ") + sqlite3_errmsg(m_db) + "\n" + sql);
        // The returned number is the index here; nothing is ever removed, so it stays valid as
        // long as the connection.
        m_statements.push_back(s);
        return int(m_statements.size()) - 1;
    }
    void queue(int statement, const std::vector<Value>& params, Rows* out, long* changed) override {
        sqlite3_stmt* s = bind(statement, params);
        int rc;
        const int columns = sqlite3_column_count(s);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // Every field starts as NULL and only the others are filled, which keeps a NULL apart
            // from an empty text. Numbers arrive as their text form.
            Row row(static_cast<size_t>(columns), std::nullopt);
            for (int c = 0; c < columns; ++c)
                if (sqlite3_column_type(s, c) != SQLITE_NULL)
                    row[size_t(c)].emplace(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                           size_t(sqlite3_column_bytes(s, c)));
            // Rows are appended to what *out already holds. Without an out the statement is still
            // stepped to its end, so its writes are complete.
            if (out)
                out->push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) {
            // The message is copied before the reset, since later calls on the connection may
            // replace it.
            const std::string e = sqlite3_errmsg(m_db);
            sqlite3_reset(s);
            throw Error("sqlite step: " + e + "\n" + sqlite3_sql(s));
        }
        if (changed)
            *changed = long(sqlite3_changes(m_db));
        // The reset makes the statement ready for its next run, and clearing the bindings drops
        // the pointers into the caller's texts, which may be gone after this call.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    // Nothing is ever waiting here, because queue() and queueText() have already run their
    // statements.
    void flush() override {}
    void queueText(const std::string& sql, Rows*) override { exec(sql); }
    void queueBeginWrite() override { beginWrite(); }
    bool unnests() const override { return false; }

    // The values are read as the engine holds them: a whole number by sqlite3_column_int64, a text
    // by its pointer and length, the first byte touched. Nothing is copied or converted, which is
    // all a C caller does before using a value; rows of strings would add an allocation a value.
    Digest read(int statement, const std::vector<Value>& params) override {
        sqlite3_stmt* s = bind(statement, params);
        Digest d;
        int rc;
        const int columns = sqlite3_column_count(s);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++d.rows;
            for (int c = 0; c < columns; ++c)
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER:
                    // The cast lets a negative number wrap modulo 2^64, so the sum has no signed
                    // overflow.
                    d.sum += std::uint64_t(sqlite3_column_int64(s, c));
                    break;
                case SQLITE_TEXT: {
                    const unsigned char* t = sqlite3_column_text(s, c);
                    // The text "ab" adds its length 2 and its first byte 97, so 99; an empty text
                    // adds 0.
                    d.sum += std::uint64_t(sqlite3_column_bytes(s, c)) + (t ? t[0] : 0);
                    break;
                }
                case SQLITE_FLOAT:
                    d.sum += std::uint64_t(sqlite3_column_double(s, c));
                    break;
                default:
                    break;
                }
        }
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            throw Error(std::string("sqlite step: ") + sqlite3_errmsg(m_db) + "\n" + sqlite3_sql(s));
        return d;
    }

    void exec(const std::string& sql) override {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string e = err ? err : "?";
            // SQLite allocated the message, so it has to go back through sqlite3_free, after its
            // text was copied.
            sqlite3_free(err);
            throw Error("sqlite exec: " + e + "\n" + sql);
        }
    }
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not at
    // the first changing statement.
    void beginWrite() override { exec("BEGIN IMMEDIATE"); }

private:
    // The statement with its parameters bound; texts stay where the caller keeps them.
    sqlite3_stmt* bind(int statement, const std::vector<Value>& params) {
        sqlite3_stmt* s = m_statements[size_t(statement)];
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1, so params[0] becomes ?1. With SQLITE_STATIC the
            // engine keeps only a pointer to each text, so params must outlive the stepping;
            // queue() and read() both finish stepping before they return.
            const int n = int(i) + 1;
            if (const auto* v = std::get_if<std::int64_t>(&params[i]))
                sqlite3_bind_int64(s, n, *v);
            else if (const auto* t = std::get_if<std::string>(&params[i]))
                sqlite3_bind_text(s, n, t->data(), int(t->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(s, n);
        }
        return s;
    }

    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
};

// ------------------------------------------------------------------------------- PostgreSQL
class Postgres final : public Db {
public:
    explicit Postgres(const std::string& conninfo) : m_conn(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw Error(std::string("libpq connect: ") + PQerrorMessage(m_conn));
    }
    ~Postgres() override { PQfinish(m_conn); }

    // The synchronous PQprepare is not allowed in pipeline mode, so statements are prepared before
    // the first queue() or after a flush().
    int prepare(const std::string& sql) override {
        std::string text;
        // "a = ?1" becomes "a = $1". Every question mark is replaced, even inside a string
        // literal, so the SQL may use one only for a numbered parameter.
        for (size_t i = 0; i < sql.size(); ++i)
            text += sql[i] == '?' ? '$' : sql[i];
        std::string name = "s";
        name += std::to_string(m_names.size());
        // No parameter types are given, so the server infers each one from where it is used in the
        // statement.
        PGresult* r = PQprepare(m_conn, name.c_str(), text.c_str(), 0, nullptr);
        check(r, PGRES_COMMAND_OK, text);
        PQclear(r);
        m_names.push_back(std::move(name));
        return int(m_names.size()) - 1;
    }
    void queue(int statement, const std::vector<Value>& params, Rows* out, long* changed) override {
        enterPipeline();
        // The converted texts need to live only until the send returns, because libpq copies them
        // into its own output buffer.
        Params p(params);
        if (PQsendQueryPrepared(m_conn, m_names[size_t(statement)].c_str(), int(p.values.size()),
                                p.values.data(), nullptr, nullptr, 0) != 1)
            throw Error(std::string("libpq send: ") + PQerrorMessage(m_conn));
        // Results come back in the order of sending, so the front entry belongs to the next
        // result. The caller must keep out and changed alive until flush().
        m_pending.push_back({out, changed});
    }
    void queueText(const std::string& sql, Rows* out) override {
        enterPipeline();
        // Pipeline mode accepts only the extended query protocol, so even a plain BEGIN goes out
        // as a parameterised query with no parameters, one statement per string.
        if (PQsendQueryParams(m_conn, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
            throw Error(std::string("libpq send: ") + PQerrorMessage(m_conn));
        m_pending.push_back({out, nullptr});
    }
    void queueBeginWrite() override {
        queueText("BEGIN", nullptr);
        queueText("SELECT pg_advisory_xact_lock(" + std::to_string(WriteLockKey) + ")", nullptr);
    }
    bool unnests() const override { return true; }

    // One round trip; the values are read in the result where libpq keeps them (pointer and
    // length), nothing copied out.
    Digest read(int statement, const std::vector<Value>& params) override {
        // Queued statements run first and the connection leaves pipeline mode, in which
        // PQexecPrepared would be refused.
        flush();
        Params p(params);
        const std::string& name = m_names[size_t(statement)];
        PGresult* r =
            PQexecPrepared(m_conn, name.c_str(), int(p.values.size()), p.values.data(), nullptr, nullptr, 0);
        check(r, PGRES_TUPLES_OK, name);
        Digest d;
        const int rows = PQntuples(r), columns = PQnfields(r);
        d.rows = rows;
        // Results are in text format, so the number 42 adds its length 2 and the byte 52 of '4',
        // 54 in all, where SQLite adds 42. Sums are comparable only between runs on the same
        // engine.
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c)
                if (!PQgetisnull(r, i, c))
                    d.sum += std::uint64_t(PQgetlength(r, i, c)) + std::uint8_t(PQgetvalue(r, i, c)[0]);
        PQclear(r);
        return d;
    }
    // Ends the pipeline with a sync, hands each result to the oldest waiting entry and leaves
    // pipeline mode; with nothing queued it returns without a round trip.
    void flush() override {
        if (!m_piped)
            return;
        if (PQpipelineSync(m_conn) != 1)
            throw Error(std::string("libpq sync: ") + PQerrorMessage(m_conn));
        std::string error;
        for (;;) {
            PGresult* r = PQgetResult(m_conn);
            if (!r)
                continue; // the end of one statement's results
            const ExecStatusType st = PQresultStatus(r);
            // A null result only separates two statements, so the loop ends at the sync's own
            // result.
            if (st == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            // Only the first error is kept: the server skips the statements after it, up to the
            // sync, and reports them as aborted.
            if (st == PGRES_FATAL_ERROR && error.empty())
                error = PQresultErrorMessage(r);
            if (!m_pending.empty() && st != PGRES_PIPELINE_ABORTED) {
                const Pending p = m_pending.front();
                if (p.out && st == PGRES_TUPLES_OK) {
                    const int rows = PQntuples(r), columns = PQnfields(r);
                    for (int i = 0; i < rows; ++i) {
                        Row row(static_cast<size_t>(columns), std::nullopt);
                        for (int c = 0; c < columns; ++c)
                            if (!PQgetisnull(r, i, c))
                                row[size_t(c)].emplace(PQgetvalue(r, i, c), size_t(PQgetlength(r, i, c)));
                        p.out->push_back(std::move(row));
                    }
                }
                if (p.changed)
                    *p.changed = std::atol(PQcmdTuples(r));
            }
            // The entry is removed even for a failed or skipped statement, so the following
            // results still meet their own entries.
            if (!m_pending.empty())
                m_pending.pop_front();
            PQclear(r);
        }
        m_pending.clear();
        // Pipeline mode is left before the error is thrown, so the caller can still run a ROLLBACK
        // through exec().
        PQexitPipelineMode(m_conn);
        m_piped = false;
        if (!error.empty())
            throw Error("libpq: " + error);
    }
    void exec(const std::string& sql) override {
        // Queued work goes ahead of this statement. As commit() comes through here, a failed
        // queued write throws before COMMIT is sent.
        flush();
        PGresult* r = PQexec(m_conn, sql.c_str());
        const ExecStatusType st = PQresultStatus(r);
        // Both outcomes count as success, because taking the advisory lock is a SELECT and returns
        // a row.
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            const std::string e = PQresultErrorMessage(r);
            PQclear(r);
            throw Error("libpq exec: " + e + "\n" + sql);
        }
        PQclear(r);
    }
    void beginWrite() override {
        exec("BEGIN");
        exec("SELECT pg_advisory_xact_lock(" + std::to_string(WriteLockKey) + ")");
    }

private:
    // The parameters as libpq takes them: texts in place, whole numbers written out.
    struct Params {
        // Both vectors get their full size at once, because values points into the strings of
        // texts and growing the vector would move them. A NULL value leaves its pointer null,
        // which libpq sends as NULL.
        explicit Params(const std::vector<Value>& params) : texts(params.size()), values(params.size()) {
            for (size_t i = 0; i < params.size(); ++i) {
                if (const auto* v = std::get_if<std::int64_t>(&params[i])) {
                    texts[i] = std::to_string(*v);
                    values[i] = texts[i].c_str();
                } else if (const auto* t = std::get_if<std::string>(&params[i])) {
                    values[i] = t->c_str();
                }
            }
        }
        std::vector<std::string> texts;
        std::vector<const char*> values;
    };
    void enterPipeline() {
        if (m_piped)
            return;
        if (PQenterPipelineMode(m_conn) != 1)
            throw Error(std::string("libpq pipeline: ") + PQerrorMessage(m_conn));
        m_piped = true;
    }
    // On a mismatch the result is freed here before the throw; on success it stays the caller's to
    // clear.
    void check(PGresult* r, ExecStatusType want, const std::string& sql) {
        if (PQresultStatus(r) != want) {
            const std::string e = PQresultErrorMessage(r);
            PQclear(r);
            throw Error("libpq: " + e + "\n" + sql);
        }
    }
    // Where one queued statement's results go; a null pointer means the caller does not want that
    // part.
    struct Pending {
        Rows* out;
        long* changed;
    };
    PGconn* m_conn;
    std::vector<std::string> m_names; // the prepared statements' names by number
    // True from the first queued statement until flush() has collected the results.
    bool m_piped = false;
    std::deque<Pending> m_pending;
};

// Reads errno, so it must be called straight after the system call that failed.
void fail(const std::string& what, const std::string& path) {
    throw Error(what + " " + path + ": " + std::strerror(errno));
}

void lock(int fd, off_t offset, off_t length) {
    // The braces zero the whole struct, including l_pid, which has to be 0 for an open file
    // description lock. Such a lock belongs to the open file and goes when its descriptor is
    // closed.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    // F_OFD_SETLK does not wait: a conflicting lock held elsewhere makes this throw at once.
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0)
        throw Error(std::string("lock: ") + std::strerror(errno));
}

} // namespace

std::string arrayLiteral(const std::vector<Value>& values) {
    std::string out = "{";
    for (const Value& v : values) {
        // Only the opening brace is there before the first element, so only later ones get a
        // comma.
        if (out.size() > 1)
            out += ',';
        if (const auto* n = std::get_if<std::int64_t>(&v)) {
            out += std::to_string(*n);
        } else if (const auto* t = std::get_if<std::string>(&v)) {
            // Every text is quoted, so a comma, a brace, an empty text or the word NULL stays
            // plain text; a"b is written as "a\"b".
            out += '"';
            for (const char c : *t) {
                if (c == '"' || c == '\\')
                    out += '\\';
                out += c;
            }
            out += '"';
        } else {
            out += "NULL";
        }
    }
    return out + "}";
}

std::unique_ptr<Db> openSqlite(const std::string& path) {
    return std::make_unique<Sqlite>(path);
}

std::unique_ptr<Db> openPostgres(const std::string& conninfo) {
    return std::make_unique<Postgres>(conninfo);
}

void appendLog(const std::string& path, std::size_t bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("open", path);
    // Length 0 reaches to the end of the file however far it grows, so the bytes appended next are
    // covered too.
    lock(fd, 0, 0);
    const std::string data(bytes, 'x');
    if (::write(fd, data.data(), data.size()) != ssize_t(data.size()))
        fail("write", path);
    ::close(fd);
}

void rewriteDailyReport(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fail("open", path);
    lock(fd, 1, off_t(DailyReportSize));
    std::string image(DailyReportSize, '\0');
    if (::pread(fd, image.data(), image.size(), 0) != ssize_t(image.size()))
        fail("read", path);
    // One byte changes, so the image written back differs from the one read.
    image[100] = char(image[100] + 1);
    if (::pwrite(fd, image.data(), image.size(), 0) != ssize_t(image.size()) || ::fsync(fd) != 0)
        fail("write", path);
    ::close(fd);
}

void rewriteCounter(const std::string& path, const std::string& text) {
    // The old content is read to its end and dropped, for the cost of the read alone; a missing
    // file is skipped.
    if (const int rfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); rfd >= 0) {
        char buf[4096];
        while (::read(rfd, buf, sizeof buf) > 0) {
        }
        ::close(rfd);
    }
    // The new file lies in the same directory, because rename cannot cross file systems. mkostemp
    // replaces the X's in place, so tmpl then holds the real name.
    std::string tmpl = path + ".XXXXXX";
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        fail("create", tmpl);
    // The content is synced before the rename, so after a crash the final name does not point to a
    // half-written file.
    if (::write(fd, text.data(), text.size()) != ssize_t(text.size()) || ::fsync(fd) != 0)
        fail("write", tmpl);
    ::close(fd);
    if (::rename(tmpl.c_str(), path.c_str()) != 0)
        fail("rename", path);
    // Syncing the directory makes the rename itself durable; for "/data/counter" that is "/data".
    // If the directory cannot be opened, this step is left out.
    const std::string dir = path.substr(0, path.rfind('/'));
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace floorc

namespace floorc {

// Each COPY runs as its own transaction, so a failure in a later table leaves the earlier tables
// copied.
void copyToPostgres(const std::string& sqlitePath, const std::string& conninfo,
                    const std::vector<TableColumns>& tables) {
    sqlite3* lite = nullptr;
    if (sqlite3_open_v2(sqlitePath.c_str(), &lite, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw Error("sqlite open " + sqlitePath);
    PGconn* pg = PQconnectdb(conninfo.c_str());
    if (PQstatus(pg) != CONNECTION_OK)
        throw Error(std::string("libpq connect: ") + PQerrorMessage(pg));
    for (const TableColumns& t : tables) {
        std::string list;
        // The same list serves the SELECT and the COPY, which keeps the values in step with their
        // columns. Names go in unquoted, so they must be valid as they stand in both engines.
        for (const std::string& c : t.columns)
            list += (list.empty() ? "" : ", ") + c;
        sqlite3_stmt* s = nullptr;
        const std::string select = "SELECT " + list + " FROM " + t.table;
        if (sqlite3_prepare_v2(lite, select.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw Error(std::string("sqlite prepare: ") + sqlite3_errmsg(lite));
        PGresult* r = PQexec(pg, ("COPY " + t.table + " (" + list + ") FROM STDIN").c_str());
        if (PQresultStatus(r) != PGRES_COPY_IN)
            throw Error(std::string("libpq copy: ") + PQerrorMessage(pg));
        PQclear(r);
        std::string buf;
        const int columns = int(t.columns.size());
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (c)
                    buf += '\t';
                if (sqlite3_column_type(s, c) == SQLITE_NULL) {
                    // An unquoted \N is COPY's mark for NULL, distinct from an empty field, which
                    // is an empty text.
                    buf += "\\N";
                    continue;
                }
                const char* v = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                for (const char* p = v; *p; ++p) {
                    // Tab and newline separate fields and rows in COPY's text format, so inside a
                    // value they are written as backslash and letter, and a backslash is doubled.
                    if (*p == '\\' || *p == '\t' || *p == '\n' || *p == '\r') {
                        buf += '\\';
                        buf += *p == '\t' ? 't' : *p == '\n' ? 'n' : *p == '\r' ? 'r' : '\\';
                    } else {
                        buf += *p;
                    }
                }
            }
            buf += '\n';
            // Sending whenever the buffer passes 1 MiB (1048576 bytes) limits it to about that
            // size plus one row.
            if (buf.size() > (1 << 20)) {
                PQputCopyData(pg, buf.data(), int(buf.size()));
                buf.clear();
            }
        }
        sqlite3_finalize(s);
        if (!buf.empty())
            PQputCopyData(pg, buf.data(), int(buf.size()));
        PQputCopyEnd(pg, nullptr);
        // The server's verdict on the whole COPY, such as a violated constraint, arrives only
        // after the end of the data.
        r = PQgetResult(pg);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            throw Error("libpq copy " + t.table + ": " + PQresultErrorMessage(r));
        PQclear(r);
        // Results are read until null, since the connection takes the next table's COPY only once
        // this command is finished.
        while ((r = PQgetResult(pg)))
            PQclear(r);
    }
    PQfinish(pg);
    sqlite3_close(lite);
}

} // namespace floorc
