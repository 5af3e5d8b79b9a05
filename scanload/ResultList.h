#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace scanload {

// The list of an import's rejected lines, as txtMsg shows it and the result file keeps it. Every
// field is written in double quotes, a quote inside doubled, the fields joined by commas.
class ResultList {
public:
    enum class Kind { Handheld, List };

    explicit ResultList(Kind kind) : m_kind(kind) {}

    // One field line or a line of fields, quoted and joined.
    static QString line(const QStringList& fields);
    // "yyyy年mm月dd日hh時nn分"
    static QString timeText(const QDateTime& at);
    // The title before the first rejected line.
    static QString title(Kind kind);

    // Adds a rejected line; the first one is preceded by the time line and the title. Returns the
    // lines added.
    QStringList reject(const QStringList& fields, const QDateTime& now);
    // The end lines: the rejected count when anything was rejected, then the read count.
    QStringList finish(qint64 readCount);

    const QStringList& lines() const { return m_lines; }
    Kind kind() const { return m_kind; }
    qint64 rejected() const { return m_rejected; }

    // "<installDir>/EXH/IA<yyyymmddhhnnss>.TXT" (IB for a list) for an import started at startedAt.
    static QString fileName(const QString& installDir, Kind kind, const QDateTime& startedAt);
    // Writes the lines in CP932 with CR LF line ends to that name, or, when a file of that name
    // exists, to the first free name with "_2", "_3", ... before ".TXT": a result file is never
    // overwritten. Returns the path written; throws std::runtime_error naming the file and the
    // system's reason on failure.
    QString save(const QString& path) const;

private:
    Kind m_kind;
    QStringList m_lines;
    qint64 m_rejected = 0;
};

} // namespace scanload
