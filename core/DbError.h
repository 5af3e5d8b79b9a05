#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// The one base of the errors a store operation reports to its user: each carries the text to show,
// so a caller that only tells the user needs one catch.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// An engine error: carries the engine's text (and the statement, for the log), and what the
// engine said the cause was where a user can act on it.
class DbError : public StoreError {
public:
    enum class Cause {
        Other,
        Busy,     // another program holds the lock the statement needed
        DiskFull, // the disk (or the database's quota) is full
    };
    explicit DbError(const QString& text, const QString& statement = {}, Cause cause = Cause::Other)
        : StoreError(text), m_statement(statement), m_cause(cause) {}
    QString statement() const { return m_statement; }
    Cause cause() const { return m_cause; }

private:
    QString m_statement;
    Cause m_cause;
};

// The user gave up waiting for another program's write lock: nothing was written.
class WriteWaitCancelled : public DbError {
public:
    explicit WriteWaitCancelled(const QString& text) : DbError(text, {}, Cause::Busy) {}
};

// A set-up error the user must fix (a missing installation, an unmapped drive, a bad setting).
class SetupError : public StoreError {
public:
    explicit SetupError(const QString& text) : StoreError(text) {}
};

} // namespace core
