#include "FastStatement.h"

#include "Database.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QStringEncoder>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace core {

void FastStatement::bind(int index, const QDate& value) {
    if (!value.isValid()) {
        bindNull(index);
        return;
    }
    int y = 0, m = 0, d = 0;
    value.getDate(&y, &m, &d);
    // The four-digit years written directly: QDate::toString formats through printf, and the
    // posting binds a few dates on every row.
    if (y < 1 || y > 9999) {
        bind(index, value.toString(Qt::ISODate));
        return;
    }
    const auto digit = [](int n) { return QChar(char16_t(u'0' + n)); };
    const QChar text[10] = {digit(y / 1000), digit(y / 100 % 10), digit(y / 10 % 10), digit(y % 10),
                            QChar(u'-'),     digit(m / 10),       digit(m % 10),      QChar(u'-'),
                            digit(d / 10),   digit(d % 10)};
    bind(index, QString(text, 10));
}

void FastStatement::bindValue(int index, const QVariant& value) {
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        bind(index, value.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        bind(index, value.toLongLong());
        return;
    case QMetaType::QString:
        bind(index, value.toString());
        return;
    case QMetaType::QDate:
        bind(index, value.toDate());
        return;
    default:
        throw DbError(
            u"パラメータ %1 の型 %2 は書き込めません"_s.arg(index).arg(QString::fromLatin1(value.typeName())),
            sql());
    }
}

namespace {

// The digits of text[from, from + n) as a number, or -1 when one of them is not a digit.
int digitsAt(const QString& text, int from, int n) {
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-mm-dd" at the start of the text, as the engines write a date; empty for any other form.
std::optional<QDate> plainDate(const QString& t) {
    if (t.size() < 10 || t.at(4) != u'-' || t.at(7) != u'-')
        return std::nullopt;
    const int y = digitsAt(t, 0, 4), m = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    return QDate(y, m, d);
}

} // namespace

void FastStatement::execWrite(qint64 rows, const QString& mismatch) {
    exec();
    const qint64 changed = rowsAffected();
    finish();
    if (rows != AnyRows && changed != rows)
        throw DbError(mismatch);
}

QDate FastStatement::date(int column) const {
    if (isNull(column))
        return {};
    const QString t = text(column);
    // The engines' own form is read directly; anything else as Qt reads it.
    if (t.size() == 10)
        if (const std::optional<QDate> d = plainDate(t))
            return *d;
    return QDate::fromString(t, Qt::ISODate);
}

QDateTime FastStatement::dateTime(int column) const {
    if (isNull(column))
        return {};
    QString t = text(column);
    // PostgreSQL writes a space between the date and the time, Qt's SQLite texts a "T".
    if (t.size() > 10 && t.at(10) == u' ')
        t[10] = u'T';
    // "yyyy-mm-ddThh:mm:ss" and the same with ".zzz", local time, read directly; anything else as
    // Qt reads it.
    if ((t.size() == 19 || (t.size() == 23 && t.at(19) == u'.')) && t.at(10) == u'T' && t.at(13) == u':' &&
        t.at(16) == u':') {
        const std::optional<QDate> d = plainDate(t);
        const int h = digitsAt(t, 11, 2), m = digitsAt(t, 14, 2), s = digitsAt(t, 17, 2);
        const int ms = t.size() == 23 ? digitsAt(t, 20, 3) : 0;
        if (d && d->isValid() && h >= 0 && h < 24 && m >= 0 && s >= 0 && ms >= 0) {
            const QTime time(h, m, s, ms);
            if (time.isValid())
                return QDateTime(*d, time);
        }
    }
    return QDateTime::fromString(t, Qt::ISODate);
}

} // namespace core

namespace core::fast {

namespace {

// SQLite: the statement prepared for keeps, bound and stepped on the connection Qt opened (the
// same library the Qt driver is linked against), so it runs inside the program's transactions.
class SqliteStatement final : public FastStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql) : FastStatement(sql), m_db(db) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                               nullptr) != SQLITE_OK)
            fail();
    }
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }

    void bind(int index, qint64 value) override {
        unread();
        check(sqlite3_bind_int64(m_stmt, index, value));
    }
    void bind(int index, const QString& value) override {
        if (value.isNull()) {
            bindNull(index);
            return;
        }
        unread();
        // Bound as UTF-8, the database's own text, from a buffer the statement keeps per value:
        // UTF-16 would be copied and then converted by the engine, an allocation for each.
        if (index < 1 || index > int(m_texts.size()))
            m_texts.resize(size_t(std::max(index, sqlite3_bind_parameter_count(m_stmt))));
        std::string& buffer = m_texts[size_t(index - 1)];
        buffer.resize(size_t(m_utf8.requiredSpace(value.size())));
        m_utf8.resetState();
        const char* end = m_utf8.appendToBuffer(buffer.data(), value);
        check(sqlite3_bind_text(m_stmt, index, buffer.data(), int(end - buffer.data()), SQLITE_STATIC));
    }
    void bindNull(int index) override {
        unread();
        check(sqlite3_bind_null(m_stmt, index));
    }

    void exec() override {
        sqlite3_reset(m_stmt);
        m_changes = 0;
        step();
        m_first = true;
        if (!m_row)
            m_changes = sqlite3_changes64(m_db);
    }
    bool next() override {
        if (m_first)
            m_first = false;
        else if (m_row)
            step();
        return m_row;
    }
    bool isNull(int column) const override { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    qint64 int64(int column) const override { return sqlite3_column_int64(m_stmt, column); }
    // Read as the UTF-8 the database holds: the engine does not convert or allocate for it.
    QString text(int column) const override {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        if (!chars)
            return {};
        return QString::fromUtf8(chars, sqlite3_column_bytes(m_stmt, column));
    }
    bool boolean(int column) const override { return int64(column) != 0; }
    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    QString columnName(int column) const override {
        return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
    }
    qint64 rowsAffected() const override { return m_changes; }
    void finish() override {
        sqlite3_reset(m_stmt);
        m_row = false;
    }

private:
    // Rows not read to their end are dropped before new values are bound, which SQLite refuses
    // while the statement still stands on a row.
    void unread() {
        if (m_row) {
            sqlite3_reset(m_stmt);
            m_row = false;
        }
    }
    void step() {
        const int rc = sqlite3_step(m_stmt);
        m_row = rc == SQLITE_ROW;
        // A statement that ran to its end is reset at once, so that it takes new values.
        if (rc == SQLITE_DONE)
            sqlite3_reset(m_stmt);
        else if (rc != SQLITE_ROW) {
            sqlite3_reset(m_stmt);
            fail();
        }
    }
    void check(int rc) {
        if (rc != SQLITE_OK)
            fail();
    }
    [[noreturn]] void fail() const {
        throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), sql(),
                      Dialect::causeOf(QString::number(sqlite3_extended_errcode(m_db))));
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    // The texts bound, by parameter: SQLite reads them at each step until they are bound anew.
    std::vector<std::string> m_texts;
    QStringEncoder m_utf8{QStringEncoder::Utf8};
    bool m_row = false;
    bool m_first = false;
    qint64 m_changes = 0;
};

// The engine's error of a result (or of the connection, without one) as DbError.
DbError postgresError(PGconn* conn, const PGresult* r, const QString& sql) {
    QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : "").trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (text.isEmpty())
        text = u"店舗データベースからの応答がありません"_s;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return DbError(text, sql, Dialect::causeOf(state ? QString::fromLatin1(state) : QString()));
}

class PostgresStatement;

// A statement's rows as one result. libpq keeps the single-row mode a Qt statement asked for into
// the first statement of a pipeline begun after it: those rows then come one result at a time,
// and are put together here.
PGresult* wholeResult(PGconn* conn, PGresult* r) {
    if (!r || PQresultStatus(r) != PGRES_SINGLE_TUPLE)
        return r;
    PGresult* all = PQcopyResult(r, PG_COPYRES_ATTRS | PG_COPYRES_TUPLES);
    PQclear(r);
    while (PGresult* more = PQgetResult(conn)) {
        const ExecStatusType status = PQresultStatus(more);
        if (status == PGRES_SINGLE_TUPLE) {
            const int row = PQntuples(all);
            for (int c = 0; c < PQnfields(more); ++c)
                PQsetvalue(all, row, c, PQgetisnull(more, 0, c) ? nullptr : PQgetvalue(more, 0, c),
                           PQgetisnull(more, 0, c) ? -1 : PQgetlength(more, 0, c));
        } else if (status != PGRES_TUPLES_OK) {
            // The statement failed after some rows: its error is its answer.
            PQclear(all);
            all = more;
            continue;
        }
        PQclear(more);
    }
    return all;
}

// libpq's pipeline mode: statements are sent without waiting, and one sync reads every answer in
// the order sent. The connection is in pipeline mode only while answers are owed, so a Qt statement
// (which libpq refuses in that mode) runs once sync() has read them. A failed statement makes the
// server skip the rest up to the sync; its error is the one thrown, after everything is read.
class PostgresPipeline final : public SentStatements {
public:
    explicit PostgresPipeline(PGconn* conn) : m_conn(conn) {}

    struct Sent {
        PostgresStatement* reader; // keeps the answer's rows; null when only its outcome counts
        qint64 rows;               // a write's expected count, or FastStatement::AnyRows
        QString mismatch;
        QString sql;
    };

    bool owes() const override { return !m_sent.empty(); }

    // Enters pipeline mode for the next statement sent.
    void enter() {
        if (PQpipelineStatus(m_conn) == PQ_PIPELINE_ON)
            return;
        // Rows of a Qt statement still being read in single-row mode hold the session: they are
        // dropped, as Qt's driver drops them when it starts its next statement.
        if (PQtransactionStatus(m_conn) == PQTRANS_ACTIVE)
            while (PGresult* pending = PQgetResult(m_conn))
                PQclear(pending);
        if (PQenterPipelineMode(m_conn) != 1)
            throw postgresError(m_conn, nullptr, QString());
    }
    void sent(Sent s) { m_sent.push_back(std::move(s)); }
    // A send that libpq refused (the connection gone): what was sent before is read and dropped.
    [[noreturn]] void sendFailed(const QString& sql) {
        const DbError e = postgresError(m_conn, nullptr, sql);
        try {
            sync();
        } catch (const DbError&) {
        }
        throw e;
    }
    // The reader no longer wants its rows (finished or gone before they came).
    void forget(const PostgresStatement* reader) {
        for (Sent& s : m_sent)
            if (s.reader == reader)
                s.reader = nullptr;
    }

    void sendText(const QString& sql) override {
        enter();
        const QByteArray text = sql.toUtf8();
        if (PQsendQueryParams(m_conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
            sendFailed(sql);
        sent({nullptr, FastStatement::AnyRows, {}, sql});
    }

    void sync() override;

private:
    PGconn* m_conn;
    std::deque<Sent> m_sent;
};

// PostgreSQL: a named prepared statement of the session, its values sent as text with the
// statement's name, its rows read from the one result; or, without a number, an unnamed one,
// described once and sent with its text at every run. Inside a pipeline it is sent and its rows
// awaited when first read.
class PostgresStatement final : public FastStatement {
public:
    PostgresStatement(PGconn* conn, const QString& sql, int number, PostgresPipeline& pipeline)
        : FastStatement(sql), m_conn(conn), m_pipeline(pipeline),
          m_name(number ? "fast_" + QByteArray::number(number) : QByteArray()) {
        // Preparing waits for the server: what was sent ahead is read first.
        if (m_pipeline.owes())
            m_pipeline.sync();
        m_text = numberedPlaceholders(sql).toUtf8();
        PGresult* r = PQprepare(m_conn, m_name.constData(), m_text.constData(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            fail(r);
        PQclear(r);
        PGresult* d = PQdescribePrepared(m_conn, m_name.constData());
        if (PQresultStatus(d) != PGRES_COMMAND_OK)
            fail(d);
        m_values.resize(size_t(PQnparams(d)));
        m_null.assign(m_values.size(), true);
        for (int i = 0; i < PQnfields(d); ++i)
            m_columns.push_back(QString::fromUtf8(PQfname(d, i)));
        PQclear(d);
    }
    ~PostgresStatement() override {
        if (m_owed)
            m_pipeline.forget(this);
        PQclear(m_result);
    }

    void bind(int index, qint64 value) override { set(index, QByteArray::number(value)); }
    void bind(int index, const QString& value) override {
        if (value.isNull())
            bindNull(index);
        else
            set(index, value.toUtf8());
    }
    void bindNull(int index) override {
        checkIndex(index);
        m_null[size_t(index - 1)] = true;
    }

    void exec() override {
        if (m_pipeline.sendsAhead) {
            send(true, AnyRows, {});
            return;
        }
        // Answers still owed from a pipeline come first: libpq runs nothing else before them.
        if (m_pipeline.owes())
            m_pipeline.sync();
        finish();
        // Rows of a Qt statement still being read in single-row mode hold the session: they are
        // dropped, as Qt's driver drops them when it starts its next statement.
        if (PQtransactionStatus(m_conn) == PQTRANS_ACTIVE)
            while (PGresult* pending = PQgetResult(m_conn))
                PQclear(pending);
        std::vector<const char*> values;
        std::vector<int> lengths;
        params(values, lengths);
        // The unnamed statement goes with its text each time (parsed, planned with these values and
        // run in one round trip), so a later unnamed statement of the session never stands in for it.
        m_result = m_name.isEmpty() ? PQexecParams(m_conn, m_text.constData(), int(values.size()), nullptr,
                                                   values.data(), lengths.data(), nullptr, 0)
                                    : PQexecPrepared(m_conn, m_name.constData(), int(values.size()),
                                                     values.data(), lengths.data(), nullptr, 0);
        const ExecStatusType status = PQresultStatus(m_result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            PGresult* r = m_result;
            m_result = nullptr;
            fail(r);
        }
        m_rows = PQntuples(m_result);
        m_row = -1;
    }
    void execWrite(qint64 rows, const QString& mismatch) override {
        if (m_pipeline.sendsAhead)
            send(false, rows, mismatch);
        else
            FastStatement::execWrite(rows, mismatch);
    }
    bool next() override {
        awaited();
        return m_result && ++m_row < m_rows;
    }
    qint64 rowsAffected() const override {
        awaited();
        return m_result ? std::strtoll(PQcmdTuples(m_result), nullptr, 10) : 0;
    }
    bool isNull(int column) const override { return PQgetisnull(m_result, m_row, column) != 0; }
    qint64 int64(int column) const override {
        return std::strtoll(PQgetvalue(m_result, m_row, column), nullptr, 10);
    }
    QString text(int column) const override {
        if (isNull(column))
            return {};
        return QString::fromUtf8(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
    }
    bool boolean(int column) const override {
        const char c = *PQgetvalue(m_result, m_row, column);
        return c == 't' || (c >= '1' && c <= '9');
    }
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns.at(size_t(column)); }
    void finish() override {
        if (m_owed) {
            m_pipeline.forget(this);
            m_owed = false;
        }
        PQclear(m_result);
        m_result = nullptr;
        m_rows = 0;
        m_row = -1;
    }
    void release() override {
        finish();
        // Not in a failed transaction, where the server would refuse it, nor while a Qt statement
        // still reads its rows or answers are owed (their failure is the caller's to see, at the
        // next read or the commit); a statement left then goes with the session.
        const PGTransactionStatusType state = PQtransactionStatus(m_conn);
        if (m_name.isEmpty() || PQstatus(m_conn) != CONNECTION_OK || state == PQTRANS_INERROR ||
            state == PQTRANS_ACTIVE || m_pipeline.owes())
            return;
        PQclear(PQexec(m_conn, ("DEALLOCATE " + m_name).constData()));
    }

    // The answer of the statement as sent ahead (null when it failed or was skipped).
    void answered(PGresult* r) {
        m_owed = false;
        PQclear(m_result);
        m_result = r;
        m_rows = r ? PQntuples(r) : 0;
        m_row = -1;
    }

private:
    void awaited() const {
        if (m_owed)
            m_pipeline.sync();
    }
    void send(bool keep, qint64 rows, const QString& mismatch) {
        // An earlier answer of this statement is read first: each keeps its own rows.
        if (m_owed)
            m_pipeline.sync();
        finish();
        m_pipeline.enter();
        std::vector<const char*> values;
        std::vector<int> lengths;
        params(values, lengths);
        const int queued = m_name.isEmpty()
                               ? PQsendQueryParams(m_conn, m_text.constData(), int(values.size()), nullptr,
                                                   values.data(), lengths.data(), nullptr, 0)
                               : PQsendQueryPrepared(m_conn, m_name.constData(), int(values.size()),
                                                     values.data(), lengths.data(), nullptr, 0);
        if (queued != 1)
            m_pipeline.sendFailed(sql());
        m_pipeline.sent({keep ? this : nullptr, rows, mismatch, sql()});
        m_owed = keep;
    }
    void params(std::vector<const char*>& values, std::vector<int>& lengths) const {
        values.resize(m_values.size());
        lengths.resize(m_values.size());
        for (size_t i = 0; i < m_values.size(); ++i) {
            values[i] = m_null[i] ? nullptr : m_values[i].constData();
            lengths[i] = int(m_values[i].size());
        }
    }
    void checkIndex(int index) const {
        if (index < 1 || size_t(index) > m_values.size())
            throw DbError(u"パラメータ %1 はありません"_s.arg(index), sql());
    }
    void set(int index, QByteArray value) {
        checkIndex(index);
        m_values[size_t(index - 1)] = std::move(value);
        m_null[size_t(index - 1)] = false;
    }
    [[noreturn]] void fail(PGresult* r) const {
        const DbError e = postgresError(m_conn, r, sql());
        PQclear(r);
        throw e;
    }

    PGconn* m_conn;
    PostgresPipeline& m_pipeline;
    QByteArray m_name;
    QByteArray m_text; // with $1…$n
    std::vector<QByteArray> m_values;
    std::vector<bool> m_null;
    std::vector<QString> m_columns;
    PGresult* m_result = nullptr;
    int m_rows = 0;
    int m_row = -1;
    bool m_owed = false; // sent ahead, its rows not read yet
};

void PostgresPipeline::sync() {
    if (m_sent.empty()) {
        if (PQpipelineStatus(m_conn) != PQ_PIPELINE_OFF)
            PQexitPipelineMode(m_conn);
        return;
    }
    std::deque<Sent> sent;
    sent.swap(m_sent);
    std::optional<DbError> first;
    const auto failed = [&](DbError e) {
        if (!first)
            first = std::move(e);
    };
    // Every answer is read, in the order sent, even after a failure: the readers get theirs (none
    // for a failed or skipped statement) and the connection ends up idle. A connection that is
    // gone answers nothing (PQgetResult returns null at once), so nothing here waits for it.
    const bool synced = PQpipelineSync(m_conn) == 1;
    if (!synced)
        failed(postgresError(m_conn, nullptr, sent.front().sql));
    for (const Sent& s : sent) {
        PGresult* r = synced ? wholeResult(m_conn, PQgetResult(m_conn)) : nullptr;
        if (r)
            while (PGresult* more = PQgetResult(m_conn))
                PQclear(more);
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            if (s.rows != FastStatement::AnyRows && std::strtoll(PQcmdTuples(r), nullptr, 10) != s.rows)
                failed(DbError(s.mismatch));
        } else if (status != PGRES_PIPELINE_ABORTED) {
            failed(postgresError(m_conn, r, s.sql));
        }
        const bool ok = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
        if (s.reader)
            s.reader->answered(ok ? r : nullptr);
        if (!ok || !s.reader)
            PQclear(r);
    }
    // Up to the sync's own answer; two nulls in a row mean nothing more will come.
    for (int nulls = 0; synced && nulls < 2;) {
        PGresult* r = PQgetResult(m_conn);
        if (!r) {
            ++nulls;
            continue;
        }
        nulls = 0;
        const bool end = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (end)
            break;
    }
    PQexitPipelineMode(m_conn);
    if (first)
        throw *first;
}

} // namespace

std::unique_ptr<FastStatement> sqlite(void* native, const QString& sql) {
    return std::make_unique<SqliteStatement>(static_cast<sqlite3*>(native), sql);
}

std::unique_ptr<SentStatements> postgresPipeline(void* native) {
    return std::make_unique<PostgresPipeline>(static_cast<PGconn*>(native));
}

std::unique_ptr<FastStatement> postgres(void* native, const QString& sql, int number, SentStatements& sent) {
    return std::make_unique<PostgresStatement>(static_cast<PGconn*>(native), sql, number,
                                               static_cast<PostgresPipeline&>(sent));
}

QString numberedPlaceholders(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace core::fast
