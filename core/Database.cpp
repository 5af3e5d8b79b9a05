#include "Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace core {

namespace {

// Key of the advisory lock every PostgreSQL write transaction takes: one store-wide write lock,
// as SQLite's BEGIN IMMEDIATE is one database-wide lock.
constexpr qint64 WriteLockKey = 0x564D504F53; // "VMPOS"

// Milliseconds SQLite waits for another program's write lock before it gives up.
constexpr int SqliteBusyTimeoutMs = 10000;

QString driverName(DatabaseConfig::Engine e) {
    return e == DatabaseConfig::Engine::Postgres ? u"QPSQL"_s : u"QSQLITE"_s;
}

DbError engineError(const QSqlError& e, const QString& sql) {
    return DbError(e.text(), sql, Dialect::causeOf(e.nativeErrorCode()));
}

// The message of a database that cannot be opened: the database, then why (the engine's text).
QString openFailed(const DatabaseConfig& cfg, const QString& why) {
    return u"店舗データベースを開けません：%1\n%2"_s.arg(cfg.describe(), why);
}

} // namespace

QString DatabaseConfig::describe() const {
    if (engine == Engine::Sqlite)
        return u"SQLite "_s + path;
    return u"PostgreSQL %1@%2:%3/%4"_s.arg(user, host).arg(port).arg(name);
}

QString likeEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

QString arrayLiteral(const QList<QVariant>& values) {
    QString out = u"{"_s;
    bool first = true;
    for (const QVariant& v : values) {
        if (!first)
            out += u',';
        first = false;
        const int type = v.typeId();
        const bool null = v.isNull() || (type == QMetaType::QString && v.toString().isNull()) ||
                          (type == QMetaType::QDate && !v.toDate().isValid());
        if (null) {
            out += u"NULL"_s;
        } else if (type == QMetaType::Bool) {
            out += v.toBool() ? u't' : u'f';
        } else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
                   type == QMetaType::ULongLong) {
            out += v.toString();
        } else if (type == QMetaType::QDate) {
            out += v.toDate().toString(Qt::ISODate);
        } else {
            out += u'"';
            for (const QChar c : v.toString()) {
                if (c == u'"' || c == u'\\')
                    out += u'\\';
                out += c;
            }
            out += u'"';
        }
    }
    return out + u"}"_s;
}

QString Dialect::beginWrite() const {
    return isPostgres() ? u"BEGIN"_s : u"BEGIN IMMEDIATE"_s;
}

DbError::Cause Dialect::causeOf(const QString& nativeCode) {
    // A SQLSTATE has five characters, digits too; SQLite's codes are numbers of at most four digits.
    bool numeric = false;
    const int code = nativeCode.toInt(&numeric);
    if (numeric && nativeCode.size() < 5) {
        // SQLite result codes; the low byte is the primary code of an extended one.
        switch (code & 0xff) {
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return DbError::Cause::Busy;
        case 13: // SQLITE_FULL
            return DbError::Cause::DiskFull;
        default:
            return DbError::Cause::Other;
        }
    }
    // PostgreSQL SQLSTATE: disk_full, lock_not_available, deadlock_detected.
    if (nativeCode == u"53100")
        return DbError::Cause::DiskFull;
    if (nativeCode == u"55P03" || nativeCode == u"40P01")
        return DbError::Cause::Busy;
    return DbError::Cause::Other;
}

QString Dialect::tryWriteLock() const {
    return isPostgres() ? u"SELECT pg_try_advisory_xact_lock(%1)"_s.arg(WriteLockKey) : QString();
}

QString Dialect::lockTimeout(int ms) const {
    return isPostgres() ? QString() : u"PRAGMA busy_timeout=%1"_s.arg(ms);
}

QString Dialect::collationQuery() const {
    return isPostgres() ? u"SELECT datcollate FROM pg_database WHERE datname = current_database()"_s
                        : QString();
}

QString Dialect::lockRowsClause() const {
    return isPostgres() ? u" FOR UPDATE"_s : QString();
}

QString Dialect::afterBeginWrite() const {
    return isPostgres() ? u"SELECT pg_advisory_xact_lock(%1)"_s.arg(WriteLockKey) : QString();
}

Database::Database(const DatabaseConfig& cfg, const QString& connectionName)
    : m_cfg(cfg), m_dialect(cfg.engine), m_name(connectionName) {}

Database::~Database() {
    if (m_inTransaction) {
        try {
            rollback();
        } catch (...) {
        }
    }
    close();
}

void Database::open() {
    if (isOpen())
        return;
    const QString driver = driverName(m_cfg.engine);
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw DbError(openFailed(m_cfg, u"Qt SQL のドライバ %1 がインストールされていません"_s.arg(driver)));
    if (QSqlDatabase::contains(m_name))
        throw DbError(openFailed(m_cfg, u"接続名 %1 は既に使われています"_s.arg(m_name)));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
        if (m_cfg.engine == DatabaseConfig::Engine::Sqlite) {
            // The file is created when missing (a new store), but never in a folder that does not exist.
            const QFileInfo file(m_cfg.path);
            QString why;
            if (m_cfg.path.isEmpty())
                why = u"ファイル名が設定されていません"_s;
            else if (!file.absoluteDir().exists())
                why = u"フォルダ %1 がありません"_s.arg(file.absolutePath());
            if (!why.isEmpty()) {
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(m_name);
                throw DbError(openFailed(m_cfg, why));
            }
            db.setDatabaseName(m_cfg.path);
            db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(SqliteBusyTimeoutMs));
        } else {
            db.setHostName(m_cfg.host);
            db.setPort(m_cfg.port);
            db.setDatabaseName(m_cfg.name);
            db.setUserName(m_cfg.user);
            // No password here: libpq takes it from ~/.pgpass or PGPASSFILE, or uses peer authentication.
            db.setConnectOptions(u"connect_timeout=10"_s);
        }
        if (!db.open()) {
            const QString text = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(openFailed(m_cfg, text));
        }
    }
    try {
        if (m_cfg.engine == DatabaseConfig::Engine::Postgres) {
            // Qt sends a date-time as UTC and reads a TIMESTAMP back as local time: the session must
            // convert in this machine's zone, whatever zone the server runs in.
            const QByteArray zone = QTimeZone::systemTimeZoneId();
            static const QRegularExpression plain(u"^[A-Za-z0-9/_+-]+$"_s);
            if (plain.match(QString::fromLatin1(zone)).hasMatch())
                exec(u"SET TIME ZONE '%1'"_s.arg(QString::fromLatin1(zone)));
        } else {
            // Qt opens SQLite in rollback-journal mode: WAL lets readers go on while one program posts,
            // and synchronous=FULL makes a committed slip survive a power cut.
            exec(u"PRAGMA journal_mode=WAL"_s);
            exec(u"PRAGMA synchronous=FULL"_s);
            exec(u"PRAGMA busy_timeout=%1"_s.arg(SqliteBusyTimeoutMs));
            exec(u"PRAGMA foreign_keys=OFF"_s);
            // PostgreSQL's LIKE tells capitals from small letters; this makes SQLite agree (and lets
            // it use an index for a prefix LIKE).
            exec(u"PRAGMA case_sensitive_like=ON"_s);
        }
    } catch (const DbError& e) {
        close();
        throw DbError(openFailed(m_cfg, e.text()), e.statement());
    }
    m_keepOpen = true;
}

void Database::close() {
    if (m_sent && m_sent->owes()) {
        try {
            m_sent->sync();
        } catch (const DbError&) {
        }
    }
    m_statements.clear(); // before the connection goes
    m_fast.clear();
    m_fastRetired.clear();
    m_sent.reset();
    m_keepOpen = false;
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_inTransaction = false;
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Database::handle() const {
    return QSqlDatabase::database(m_name, false);
}

void Database::reopenIfLost() const {
    if (m_inTransaction || !m_keepOpen || isOpen())
        return;
    // The connection's settings are the same; only the session is new. While the server is still
    // away, open() throws its "cannot open" error and the next statement tries again.
    auto* self = const_cast<Database*>(this);
    self->close();
    try {
        self->open();
    } catch (const DbError&) {
        self->m_keepOpen = true;
        throw;
    }
}

QSqlQuery Database::prepare(const QString& sql) const {
    syncSent();
    reopenIfLost();
    if (!isOpen())
        throw DbError(u"店舗データベースが開かれていません：%1"_s.arg(m_cfg.describe()), sql);
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw engineError(q.lastError(), sql);
    return q;
}

QSqlQuery& Database::statement(const QString& sql) const {
    // A bound on what is kept, for callers that make texts from their data.
    constexpr qsizetype MaxStatements = 256;
    // A lost connection is reopened first; the reopening drops the statements of the old one.
    syncSent();
    reopenIfLost();
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        if (m_statements.size() >= MaxStatements)
            m_statements.clear();
        it = m_statements.insert(sql, prepare(sql));
    }
    return *it;
}

FastStatement& Database::fastStatement(const QString& sql) const {
    // Two sets of at most this many: 256 kept statements at the most.
    constexpr size_t MaxStatements = 128;
    reopenIfLost();
    auto it = m_fast.find(sql);
    if (it != m_fast.end())
        return *it->second;
    // A full set is retired whole and a new one begun; a retired statement asked for again comes
    // back unchanged (its reference stays valid), and the set retired before is freed, on the
    // server too, so a long session that makes ever new texts piles up neither here nor there.
    if (m_fast.size() >= MaxStatements) {
        for (auto& [text, statement] : m_fastRetired)
            statement->release();
        m_fastRetired = std::move(m_fast);
        m_fast.clear();
    }
    if (auto old = m_fastRetired.find(sql); old != m_fastRetired.end()) {
        FastStatement& back = *old->second;
        m_fast.emplace(sql, std::move(old->second));
        m_fastRetired.erase(old);
        return back;
    }
    void* conn = nativeHandle(sql);
    std::unique_ptr<FastStatement> made = m_dialect.isPostgres()
                                              ? fast::postgres(conn, sql, ++m_fastNumber, *sentStatements())
                                              : fast::sqlite(conn, sql);
    return *m_fast.emplace(sql, std::move(made)).first->second;
}

std::unique_ptr<FastStatement> Database::oneOffStatement(const QString& sql) const {
    reopenIfLost();
    void* conn = nativeHandle(sql);
    return m_dialect.isPostgres() ? fast::postgres(conn, sql, 0, *sentStatements()) : fast::sqlite(conn, sql);
}

void* Database::nativeHandle(const QString& sql) const {
    if (!isOpen())
        throw DbError(u"店舗データベースが開かれていません：%1"_s.arg(m_cfg.describe()), sql);
    const QVariant native = handle().driver()->handle();
    void* conn = native.isValid() ? *static_cast<void* const*>(native.constData()) : nullptr;
    if (!conn)
        throw DbError(u"店舗データベースの接続を取得できません：%1"_s.arg(m_cfg.describe()), sql);
    return conn;
}

SentStatements* Database::sentStatements() const {
    if (!m_sent && m_dialect.isPostgres()) {
        m_sent = fast::postgresPipeline(nativeHandle(QString()));
        m_sent->sendsAhead = m_pipelines > 0;
    }
    return m_sent.get();
}

void Database::syncSent() const {
    if (m_sent && m_sent->owes())
        m_sent->sync();
}

Database::Pipeline::Pipeline(Database& db) : m_db(db) {
    if (m_db.m_pipelines++ == 0 && m_db.m_sent)
        m_db.m_sent->sendsAhead = true;
}

Database::Pipeline::~Pipeline() {
    if (--m_db.m_pipelines > 0 || !m_db.m_sent)
        return;
    m_db.m_sent->sendsAhead = false;
    if (!m_db.m_inTransaction) {
        try {
            m_db.syncSent();
        } catch (const DbError&) {
        }
    }
}

void Database::run(QSqlQuery& q) {
    if (!q.exec())
        throw engineError(q.lastError(), q.lastQuery());
}

QSqlQuery Database::exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) const {
    if (params.empty()) {
        // Without values the statement goes to the engine as it is: PostgreSQL cannot prepare
        // statements other than SELECT, INSERT, UPDATE and DELETE (BEGIN, CREATE TABLE, PRAGMA …).
        syncSent();
        reopenIfLost();
        if (!isOpen())
            throw DbError(u"店舗データベースが開かれていません：%1"_s.arg(m_cfg.describe()), sql);
        QSqlQuery q(handle());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw engineError(q.lastError(), sql);
        return q;
    }
    QSqlQuery q = prepare(sql);
    for (const auto& [name, value] : params)
        q.bindValue(name, value);
    run(q);
    return q;
}

QVariant Database::scalar(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) const {
    QSqlQuery q = exec(sql, params);
    if (!q.next())
        return {};
    return q.value(0);
}

void Database::beginWrite(const plat::LockWait* wait) {
    if (m_inTransaction)
        throw DbError(u"Store database %1: a write transaction is already running"_s.arg(m_cfg.describe()));
    if (wait) {
        waitForWriteLock(*wait);
        return;
    }
    const QString lock = m_dialect.afterBeginWrite();
    if (!lock.isEmpty()) {
        beginAndLock(lock, true);
        return;
    }
    // Issued as statements on the connection, not through QSqlDatabase::transaction(), which would
    // start SQLite's deferred transaction without the write lock.
    exec(m_dialect.beginWrite());
    m_inTransaction = true;
}

bool Database::beginAndLock(const QString& lockSql, bool blocking) {
    syncSent();
    reopenIfLost();
    // Both go out together; the lock's answer is read with BEGIN's.
    FastStatement& lock = fastStatement(lockSql);
    SentStatements& sent = *sentStatements();
    const bool sendsAhead = sent.sendsAhead;
    sent.sendsAhead = true;
    m_inTransaction = true;
    bool held = false;
    try {
        sent.sendText(m_dialect.beginWrite());
        lock.exec();
        sent.sendsAhead = sendsAhead;
        held = lock.next() && (blocking || lock.boolean(0));
        lock.finish();
    } catch (...) {
        sent.sendsAhead = sendsAhead;
        try {
            rollback();
        } catch (const DbError&) {
        }
        throw;
    }
    return held;
}

void Database::waitForWriteLock(const plat::LockWait& wait) {
    const QString tryLock = m_dialect.tryWriteLock();
    const QString noTimeout = m_dialect.lockTimeout(0);
    if (!noTimeout.isEmpty())
        runPlain(noTimeout);
    // The engine's own wait as it was; a failure here changes nothing the transaction needs.
    const auto restoreTimeout = [&] {
        if (const QString t = m_dialect.lockTimeout(SqliteBusyTimeoutMs); !t.isEmpty()) {
            try {
                runPlain(t);
            } catch (const DbError&) {
            }
        }
    };
    const plat::TryLock got = plat::retryWithWait(wait, [&] {
        try {
            if (tryLock.isEmpty()) {
                runPlain(m_dialect.beginWrite());
                m_inTransaction = true;
                return plat::TryLock::Locked;
            }
            if (beginAndLock(tryLock, false))
                return plat::TryLock::Locked;
            rollback();
        } catch (const DbError& e) {
            if (m_inTransaction)
                rollback();
            if (e.cause() != DbError::Cause::Busy) {
                restoreTimeout();
                throw;
            }
        }
        return plat::TryLock::Held;
    });
    restoreTimeout();
    if (got != plat::TryLock::Locked)
        throw WriteWaitCancelled(u"他のプログラムが店舗データベースに書き込み中のため中止しました"_s);
}

void Database::runPlain(const QString& sql) {
    if (m_dialect.isPostgres()) {
        exec(sql);
        return;
    }
    FastStatement& q = fastStatement(sql);
    q.exec();
    q.finish();
}

void Database::commit() {
    if (!m_inTransaction)
        throw DbError(u"Store database %1: there is no write transaction to commit"_s.arg(m_cfg.describe()));
    try {
        syncSent();
        runPlain(u"COMMIT"_s);
    } catch (...) {
        // A failed COMMIT leaves SQLite in its transaction; end it so the connection stays usable.
        try {
            rollback();
        } catch (...) {
        }
        m_inTransaction = false;
        throw;
    }
    m_inTransaction = false;
}

void Database::rollback() {
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    // What was sent ahead is read and dropped: the transaction goes whatever it answered.
    try {
        syncSent();
    } catch (const DbError&) {
    }
    exec(u"ROLLBACK"_s);
}

bool Database::sortsByCodePoint() const {
    if (!m_codePointOrder) {
        const QString query = m_dialect.collationQuery();
        bool binary = true;
        if (!query.isEmpty()) {
            const QString c = scalar(query).toString();
            binary = c == u"C" || c == u"POSIX" || c.startsWith(u"C.", Qt::CaseInsensitive);
        }
        m_codePointOrder = binary;
    }
    return *m_codePointOrder;
}

} // namespace core
