#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plat {

// An INI file in the Windows format, read and written by our own code: CP932, CR LF, sections and
// keys matched without regard to case, values trimmed of ASCII blanks and tabs (a full-width
// space is kept), a value in double quotes unquoted. A line without "=", a line starting with ";"
// and a line with bytes that are not CP932 are skipped (and kept as they are when writing). When a
// section or key occurs twice, the first key found wins. Writing a key rewrites only its line and keeps every
// other line as it was; a missing section or key is appended. save() replaces the file atomically
// (replaceFile).
class IniFile {
public:
    IniFile() = default;

    // Reads the file (the path is resolved case-insensitively). A missing or unreadable file gives an
    // empty INI; exists() tells which.
    static IniFile load(const QString& path);

    bool exists() const { return m_exists; }
    QString path() const { return m_path; }

    bool contains(const QString& section, const QString& key) const;
    // The value, or def when the section or key is missing.
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Upper-cased value (switches compared with "YES").
    QString readUpper(const QString& section, const QString& key, const QString& def) const;
    // Decimal integer: an optional sign and ASCII digits, nothing else. A value that is not such a
    // number (empty, "12abc", "1 2", full-width digits, out of range) gives def.
    qint64 readInt(const QString& section, const QString& key, qint64 def) const;
    // Key names of a section in file order.
    QStringList keys(const QString& section) const;

    // Sets a value in memory (see class comment); save() writes the file. Throws std::runtime_error
    // for a value that cannot be written faithfully: a line break, or a character CP932 lacks.
    void writeString(const QString& section, const QString& key, const QString& value);
    // Writes the file atomically. Throws std::runtime_error with the system's text on failure.
    void save() const;
    void saveAs(const QString& path);

    // The bytes save() would write.
    QByteArray toBytes() const;

private:
    struct Line {
        QByteArray raw;  // the original bytes of the line, without its line end
        QByteArray eol;  // its line end as found ("\r\n", "\n", "\r" or none on the last line)
        QString section; // for a section line: its name
        QString key;     // for a key line: its name
        QString value;   // for a key line: its value as read
        enum Kind { Other, Section, Key } kind = Other;
    };
    int findSection(const QString& section) const;
    int findKey(const QString& section, const QString& key) const;
    void parse(const QByteArray& bytes);
    static Line parseLine(const QByteArray& raw, const QString& section);

    QString m_path;
    mutable bool m_exists = false;
    QList<Line> m_lines;
};

// Convenience for one key: load, set, save.
void writeIniValue(const QString& path, const QString& section, const QString& key, const QString& value);

} // namespace plat
