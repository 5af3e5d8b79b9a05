#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// An engine error: carries the engine's text (and the statement, for the log).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, const QString& statement = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_statement(statement) {}
    QString text() const { return m_text; }
    QString statement() const { return m_statement; }

private:
    QString m_text;
    QString m_statement;
};

// A set-up error the user must fix (a missing installation, an unmapped drive, a bad setting).
class SetupError : public std::runtime_error {
public:
    explicit SetupError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace core
