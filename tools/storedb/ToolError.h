#pragma once

#include <QString>

#include <stdexcept>

namespace storedb {

// A refusal or failure the tool reports to the user and exits non-zero for.
class ToolError : public std::runtime_error {
public:
    explicit ToolError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// A CSV file refused at one of its lines (the header is line 1); nothing of it was loaded.
class ImportError : public ToolError {
public:
    ImportError(int line, const QString& text)
        : ToolError(QStringLiteral("line %1: %2").arg(line).arg(text)), m_line(line), m_reason(text) {}
    int line() const { return m_line; }
    QString reason() const { return m_reason; }

private:
    int m_line;
    QString m_reason;
};

} // namespace storedb
