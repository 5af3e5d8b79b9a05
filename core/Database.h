#pragma once

#include "DbError.h"
#include "FastStatement.h"

#include <platform/RangeLock.h>

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {

// Where the store database is: VMPOS.INI [DATABASE].
struct DatabaseConfig {
    enum class Engine { Sqlite, Postgres };
    Engine engine = Engine::Sqlite;
    QString path; // SQLite file
    QString host; // PostgreSQL
    int port = 5432;
    QString name;
    QString user;
    QString describe() const; // "SQLite /path" or "PostgreSQL user@host:port/name", for messages
};

// Engine differences in one place: callers ask for what they need by name, never for the engine.
class Dialect {
public:
    explicit Dialect(DatabaseConfig::Engine e) : m_engine(e) {}
    // BEGIN that takes the engine's write lock for the whole transaction.
    QString beginWrite() const;
    // Statement run right after beginWrite() (PostgreSQL: the advisory lock), or empty.
    QString afterBeginWrite() const;
    // Many rows go best in one INSERT: every statement is a network round trip (PostgreSQL). The
    // in-process engine runs one prepared row statement again and again fastest.
    bool prefersMultiRowInsert() const { return isPostgres(); }
    // Rows may go in as one array per field, unnested by the engine (PostgreSQL: one statement text
    // and one round trip for any number of rows, bound with arrayLiteral()).
    bool unnestsArrays() const { return isPostgres(); }
    // The engine keeps statistics and picks between an index range and a scan in order by itself
    // (PostgreSQL); without them (SQLite) the caller decides.
    bool plansFromStatistics() const { return isPostgres(); }
    // The statement reading the database's collation, or empty where text always sorts by code
    // point (SQLite's BINARY).
    QString collationQuery() const;
    // The cause of an engine error by the engine's own code (SQLite's result code, PostgreSQL's
    // SQLSTATE).
    static DbError::Cause causeOf(const QString& nativeCode);
    // A statement answering true when it took the write lock and false at once while another
    // transaction holds it (PostgreSQL's try-lock), or empty where beginWrite() itself fails at once.
    QString tryWriteLock() const;
    // The statement setting how long the engine itself waits for a lock, or empty.
    QString lockTimeout(int ms) const;
    // Appended to a SELECT inside a write transaction so that the rows read stay locked until the
    // commit (PostgreSQL: FOR UPDATE); empty where the write lock covers the whole database.
    QString lockRowsClause() const;
    QString int64Type() const { return QStringLiteral("BIGINT"); }
    QString boolType() const { return QStringLiteral("BOOLEAN"); }
    QString timestampType() const { return QStringLiteral("TIMESTAMP"); }

private:
    friend class Database;
    bool isPostgres() const { return m_engine == DatabaseConfig::Engine::Postgres; }

    DatabaseConfig::Engine m_engine;
};

// The connection named "VMPOS" (or another name, for tests and tools that open a second one).
// Every failure throws DbError with the engine's text.
class Database {
public:
    static constexpr const char* ConnectionName = "VMPOS";

    Database(const DatabaseConfig& cfg, const QString& connectionName = QString::fromLatin1(ConnectionName));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection (SQLite: WAL, synchronous=FULL, busy timeout, foreign keys off,
    // case-sensitive LIKE as on PostgreSQL). A missing SQLite file is created (its folder must exist).
    // Throws DbError naming the database and what is wrong.
    void open();
    void close();
    bool isOpen() const;

    const DatabaseConfig& config() const { return m_cfg; }
    const Dialect& dialect() const { return m_dialect; }
    QSqlDatabase handle() const;

    // Prepares a forward-only statement; throws DbError when the engine refuses it. PostgreSQL
    // prepares only SELECT, INSERT, UPDATE and DELETE: run other statements through exec() without
    // parameters.
    QSqlQuery prepare(const QString& sql) const;
    // The statement of that text prepared once and kept while the connection is open, for
    // statements run again and again with new values (bound by position or by name). The caller
    // binds, runs it with run() and calls finish() when it has read the rows. Throws DbError.
    QSqlQuery& statement(const QString& sql) const;
    // The statement of that text on the engine's own handle, for the hot paths (FastStatement.h:
    // "?" placeholders, typed binds and reads). Kept while the connection is open; a program that
    // makes ever new texts has its older statements retired a set at a time, and a reference holds
    // at least until as many other texts as a set holds have been asked for.
    FastStatement& fastStatement(const QString& sql) const;
    // The same for a statement run once and dropped (a list whose text and values follow the
    // user's choices): not kept, and on PostgreSQL sent with its text at each run (the unnamed
    // statement), so that it is planned with the values it runs with, never with a plan made for
    // other values.
    std::unique_ptr<FastStatement> oneOffStatement(const QString& sql) const;
    // Binds named values (":Name", value) and executes. Without values the text goes to the engine
    // as it is (BEGIN, CREATE TABLE, PRAGMA). Throws DbError.
    QSqlQuery exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params = {}) const;
    // Executes an already prepared and bound query. Throws DbError.
    static void run(QSqlQuery& q);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params = {}) const;

    // Text compares by code point, so that a prefix p is exactly the range p <= x < p + U+FFFF and
    // an index range can serve a LIKE prefix match (LIKE itself is case-sensitive on both engines).
    // Asks the engine once and keeps the answer. Throws DbError.
    bool sortsByCodePoint() const;

    // Transaction with the engine's write lock (BEGIN IMMEDIATE / advisory lock). While another
    // program holds the lock, the wait is told through wait.onWaiting once per interval and every
    // wait.timeoutSecs wait.onTimeout asks whether to go on; giving up throws DbError (Busy).
    // Without a wait the engine's own timeout applies.
    void beginWrite(const plat::LockWait* wait = nullptr);
    // Reads what the fast statements sent ahead owe (Pipeline) and throws their first failure
    // before COMMIT is sent: a posting whose statement failed or changed other rows than it
    // expected is rolled back, never committed.
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Fast statements sent together. Inside the scope, on an engine where every statement is a
    // network round trip (PostgreSQL), a fast statement's exec() and execWrite() only send it: a
    // read's rows are awaited when first read, together with every answer owed before it, and a
    // write's count is checked when the answers come. They are read at the latest by sync(),
    // commit(), rollback() and before any Qt statement runs on the connection (none runs in the
    // engine's pipeline mode); the first failure is thrown there. SQLite runs every statement at
    // once. Scopes nest; the outermost one ends the sending ahead.
    class Pipeline {
    public:
        explicit Pipeline(Database& db);
        // Outside a transaction, reads what is owed (a failure then is dropped: call sync() to see
        // it); inside one, the answers are left to commit() or rollback().
        ~Pipeline();
        Pipeline(const Pipeline&) = delete;
        Pipeline& operator=(const Pipeline&) = delete;
        void sync() { m_db.syncSent(); }

    private:
        Database& m_db;
    };

private:
    // The answers the fast statements sent ahead owe, read and checked (throws their first failure).
    void syncSent() const;
    // The engine's pipeline of this connection, or null where statements always run at once.
    SentStatements* sentStatements() const;
    // The driver's handle of the open connection (sqlite3* or PGconn*); throws DbError naming sql.
    void* nativeHandle(const QString& sql) const;
    // BEGIN and the statement taking the write lock, one round trip on PostgreSQL: true when the
    // lock statement answered true (a try-lock) or, with blocking, when it ran.
    bool beginAndLock(const QString& lockSql, bool blocking);
    // A connection the server dropped (the server stopped or restarted, the network gone) is
    // opened again before the next statement outside a transaction, so the program goes on once
    // the server is back; inside a transaction the statement fails and the transaction is lost.
    void reopenIfLost() const;
    // The write lock taken by polling, as long as wait allows.
    void waitForWriteLock(const plat::LockWait& wait);
    // A statement without values run at once (BEGIN, COMMIT, a PRAGMA). On SQLite it is kept
    // prepared on the engine's handle, as every posting runs the same few: Qt's query would parse
    // it anew each time. Elsewhere it goes out as exec() sends it.
    void runPlain(const QString& sql);

    DatabaseConfig m_cfg;
    Dialect m_dialect;
    QString m_name;
    bool m_inTransaction = false;
    bool m_keepOpen = false; // opened and not closed by the program: a lost connection is reopened
    mutable std::optional<bool> m_codePointOrder;
    mutable QHash<QString, QSqlQuery> m_statements;
    mutable std::unordered_map<QString, std::unique_ptr<FastStatement>> m_fast;
    mutable std::unordered_map<QString, std::unique_ptr<FastStatement>> m_fastRetired; // the set before
    mutable int m_fastNumber = 0;
    mutable std::unique_ptr<SentStatements> m_sent;
    int m_pipelines = 0; // Pipeline scopes open
};

// The text escaped for a LIKE pattern whose % and _ must match themselves: use it with
// "LIKE :Pat ESCAPE '\\'", for example bind likeEscaped(typed) + "%" for a prefix search.
// LIKE is case-sensitive on both engines (SQLite is opened with case_sensitive_like).
QString likeEscaped(const QString& text);

// The values as the text of a PostgreSQL array, for a parameter cast to an array type: NULL for a
// null value (a null QString or QDate too, as Qt binds them), t / f, numbers as digits, dates as
// yyyy-mm-dd and every other value double-quoted with " and \ escaped, so that the text of a
// value can never end the element or the array.
QString arrayLiteral(const QList<QVariant>& values);

// Scoped write transaction: rolls back unless commit() was called.
class WriteTransaction {
public:
    explicit WriteTransaction(Database& db, const plat::LockWait* wait = nullptr) : m_db(db) {
        m_db.beginWrite(wait);
    }
    ~WriteTransaction() {
        if (!m_done) {
            try {
                m_db.rollback();
            } catch (...) {
            }
        }
    }
    void commit() {
        m_db.commit();
        m_done = true;
    }

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace core
