#pragma once

#include "DbError.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace core {

class Database;

// A statement run again and again on the hot paths (goods lookups, the posting's rows, the
// reflect's staged reads, the file-steps record), prepared once on the engine's own handle and
// bound and stepped there, without QSqlQuery and QVariant in between. Placeholders are "?" by
// position (1…n), on both engines. Bind every value, exec(), then next() row by row; finish()
// frees the rows (the next exec() does too). Failures throw DbError with the engine's text and
// cause, as Database does. Taken from Database::fastStatement(); kept while the connection is open.
class FastStatement {
public:
    virtual ~FastStatement() = default;
    FastStatement(const FastStatement&) = delete;
    FastStatement& operator=(const FastStatement&) = delete;

    virtual void bind(int index, qint64 value) = 0;
    virtual void bind(int index, const QString& value) = 0; // a null QString binds NULL
    virtual void bindNull(int index) = 0;
    void bind(int index, int value) { bind(index, qint64(value)); }
    void bind(int index, bool value) { bind(index, qint64(value ? 1 : 0)); }
    // A date as yyyy-mm-dd text, as Qt writes a QDate; an invalid date binds NULL.
    void bind(int index, const QDate& value);
    // A value of the kinds the posting's rows carry: null (of any type), bool, whole number, text
    // and date, each bound as the typed bind() above binds it. Any other type throws DbError.
    void bindValue(int index, const QVariant& value);

    virtual void exec() = 0;
    // Runs a statement that changes rows and checks that it changed `rows` of them (AnyRows: any
    // number), else throws DbError(mismatch); its rows are finished. Inside a Database::Pipeline on
    // an engine where every statement is a network round trip, it is only sent: the check is made
    // when the answers are read, and a failure is thrown there, before the commit is taken.
    static constexpr qint64 AnyRows = -1;
    virtual void execWrite(qint64 rows = AnyRows, const QString& mismatch = {});
    // Moves to the next row; false after the last.
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 int64(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual bool boolean(int column) const = 0;
    // A date or timestamp column read from its text as Qt reads it (ISO 8601, the date and time
    // apart by "T" or a space); invalid for NULL.
    QDate date(int column) const;
    QDateTime dateTime(int column) const;
    // The result's columns: how many, and each one's name as the statement gives it.
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The rows the last exec() of an INSERT, UPDATE or DELETE changed.
    virtual qint64 rowsAffected() const = 0;
    virtual void finish() = 0;
    // Frees what the engine keeps of the statement beyond the connection's own memory (a prepared
    // statement of the PostgreSQL session), before it is dropped while the connection stays open.
    virtual void release() {}

    const QString& sql() const { return m_sql; }

protected:
    explicit FastStatement(QString sql) : m_sql(std::move(sql)) {}

private:
    QString m_sql;
};

// The answers a connection owes for fast statements sent ahead (Database::Pipeline), on an engine
// where every statement is a network round trip: while sendsAhead is set, statements go out
// without waiting, and their answers are read in the order sent when a statement's rows are first
// read or at sync().
class SentStatements {
public:
    virtual ~SentStatements() = default;
    bool sendsAhead = false;
    // Whether statements were sent whose answers are not read yet.
    virtual bool owes() const = 0;
    // Reads every answer owed, keeps the rows of the reads, checks the counts of the writes, and
    // leaves the engine's pipeline mode. Throws the first failure (DbError) once all are read: the
    // connection then takes statements again (inside a transaction the engine has failed it).
    virtual void sync() = 0;
    // A statement without parameters sent as its text (BEGIN), its answer only checked.
    virtual void sendText(const QString& sql) = 0;
};

namespace fast {
// The engine statements behind Database::fastStatement(); native is the driver's handle
// (sqlite3* or PGconn*), valid while the connection is open.
std::unique_ptr<FastStatement> sqlite(void* native, const QString& sql);
std::unique_ptr<SentStatements> postgresPipeline(void* native);
// number 0 makes an unnamed statement: its text goes with every run, planned with that run's values.
std::unique_ptr<FastStatement> postgres(void* native, const QString& sql, int number, SentStatements& sent);
// The "?" placeholders as $1…$n, outside quoted texts and names.
QString numberedPlaceholders(const QString& sql);
} // namespace fast

} // namespace core
