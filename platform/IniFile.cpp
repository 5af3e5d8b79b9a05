/*
 * Keeps an INI file as a list of lines, each holding its raw bytes and line end beside the
 * section, key and value parsed from them, so lines that no edit touches are written back byte for
 * byte. load() reads the file and parse() splits it, carrying the current section from line to
 * line; lookups search the list from the top. writeString() checks its arguments and changes the
 * list in memory only. save() and saveAs() join the lines again and replace the file on disk.
 */
#include "IniFile.h"

#include "Cp932.h"
#include "Paths.h"
#include "ReplaceFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

const QByteArray CrLf = QByteArrayLiteral("\r\n");

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Trims ASCII blanks and tabs only: a full-width space at either end belongs to the value.
QString trimBlanks(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value as written: in double quotes when it begins or ends with a blank or a quote, so that
// trimming and unquoting give it back unchanged.
QString quoted(const QString& value) {
    // front() and back() below need at least one character.
    if (value.isEmpty())
        return value;
    const auto special = [](QChar c) { return isBlank(c) || c == u'"'; };
    // A value of "x" with its quotes is written as ""x"", and parseLine() takes off just the outer
    // pair. A quote or blank inside the value needs no quoting.
    if (special(value.front()) || special(value.back()))
        return u'"' + value + u'"';
    return value;
}

QByteArray encodeStrict(const QString& text, const QString& what) {
    bool ok = false;
    const QByteArray bytes = cp932::encode(text, &ok);
    // encode() puts "?" for a character it cannot hold, so without this check the file would
    // silently get another value.
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("%1 に INI ファイルに書けない文字があります：%2").arg(what, text).toStdString());
    return bytes;
}

// A line break inside a name or value would be read back as the start of another line.
void checkSingleLine(const QString& text, const QString& what) {
    if (text.contains(u'\r') || text.contains(u'\n'))
        throw std::runtime_error(
            QStringLiteral("%1 に改行があるため INI ファイルに書けません").arg(what).toStdString());
}

} // namespace

IniFile::Line IniFile::parseLine(const QByteArray& raw, const QString& section) {
    Line line;
    line.raw = raw;
    bool ok = false;
    const QString text = trimBlanks(cp932::decode(raw, &ok));
    if (text.startsWith(u'[')) {
        // A section line starts a new section even when its name is not valid CP932, so the keys
        // below it never count as keys of the section before.
        qsizetype close = text.indexOf(u']');
        // Without a "]" the name runs to the end of the line: "[abc" gives abc. Text after a "]"
        // is ignored.
        if (close < 0)
            close = text.size();
        line.kind = Line::Section;
        line.section = trimBlanks(text.mid(1, close - 1));
        return line;
    }
    line.section = section;
    if (!ok || text.startsWith(u';'))
        return line;
    // The first "=" divides the line, so "a=b=c" is key a with value b=c. A line starting with "="
    // has no key and stays Other.
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        return line;
    const QString key = trimBlanks(text.left(eq));
    if (key.isEmpty())
        return line;
    QString value = trimBlanks(text.mid(eq + 1));
    // Needs two characters, so that a lone quote is not taken for both ends of a pair.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.mid(1, value.size() - 2);
    line.kind = Line::Key;
    line.key = key;
    line.value = value;
    return line;
}

void IniFile::parse(const QByteArray& bytes) {
    m_lines.clear();
    QString section;
    qsizetype pos = 0;
    const qsizetype n = bytes.size();
    while (pos < n) {
        qsizetype end = pos;
        // Splitting the bytes before decoding cuts no character: the second byte of a CP932
        // character is 0x40 or higher, never CR or LF.
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype next = end;
        // Takes CR LF as one line end, and a lone CR or LF as well. In "a=1\r\nb=2" the first line
        // has end = 3 and next = 5; the last gets an empty eol.
        if (next < n && bytes[next] == '\r')
            ++next;
        if (next < n && bytes[next] == '\n')
            ++next;
        Line line = parseLine(bytes.mid(pos, end - pos), section);
        line.eol = bytes.mid(end, next - end);
        if (line.kind == Line::Section)
            section = line.section;
        m_lines.append(std::move(line));
        pos = next;
    }
}

IniFile IniFile::load(const QString& path) {
    IniFile ini;
    ini.m_path = paths::resolve(path);
    // One open, one fstat and the reads: the business day and the slip counter are read at every
    // posting. A folder or a device under the name is no file; O_NONBLOCK keeps a pipe there from
    // holding the program.
    const QByteArray native = QFile::encodeName(ini.m_path);
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    // The empty INI keeps its path, so a later writeString() and save() can create the file.
    if (fd < 0)
        return ini;
    struct stat st;
    // fstat() asks about the descriptor already open, so the check and the reads concern the same
    // file.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ini.m_exists = true;
        QByteArray bytes;
        char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break; // a read error keeps what was read, as a short file
            bytes.append(buf, n);
        }
        ini.parse(bytes);
    }
    ::close(fd);
    return ini;
}

int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Section && sameName(m_lines[i].section, section))
            return i;
    return -1;
}

// Each key line carries its section's name, so the keys of a section that occurs under two
// headings are all found.
int IniFile::findKey(const QString& section, const QString& key) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.kind == Line::Key && sameName(l.key, key) && sameName(l.section, section))
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const int i = findKey(section, key);
    // A key present with nothing after "=" gives the empty string, not def.
    return i < 0 ? def : m_lines[i].value;
}

QString IniFile::readUpper(const QString& section, const QString& key, const QString& def) const {
    // The default is upper-cased too.
    return readString(section, key, def).toUpper();
}

qint64 IniFile::readInt(const QString& section, const QString& key, qint64 def) const {
    const int i = findKey(section, key);
    if (i < 0)
        return def;
    const QString& v = m_lines[i].value;
    qsizetype p = 0;
    if (p < v.size() && (v[p] == u'+' || v[p] == u'-'))
        ++p;
    // Catches an empty value and a lone sign, and so guarantees that v[0] exists below.
    if (p == v.size())
        return def;
    // toLongLong() alone would accept blanks around the number, which a quoted value can have.
    for (qsizetype j = p; j < v.size(); ++j)
        if (v[j] < u'0' || v[j] > u'9')
            return def;
    bool ok = false;
    const qint64 n = (v[0] == u'+' ? v.mid(1) : v).toLongLong(&ok, 10);
    // Digits beyond the 64-bit range, such as 9223372036854775808, end here with def.
    return ok ? n : def;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    for (const Line& l : m_lines) {
        if (l.kind != Line::Key || !sameName(l.section, section))
            continue;
        // A key that occurs twice is listed once, in its first spelling.
        if (!out.contains(l.key, Qt::CaseInsensitive))
            out << l.key;
    }
    return out;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    checkSingleLine(section, QStringLiteral("セクション名"));
    checkSingleLine(key, QStringLiteral("キー %1").arg(key));
    checkSingleLine(value, QStringLiteral("%1 の値").arg(key));
    // Refuses names that would not read back the same: "]" ends a heading early, and outer blanks
    // are trimmed.
    if (trimBlanks(section).isEmpty() || section.contains(u']') || section != trimBlanks(section))
        throw std::runtime_error(
            QStringLiteral("INI ファイルのセクション名に使えません：%1").arg(section).toStdString());
    // In a key, "=" would divide the line too soon, and a leading ";" or "[" would make it a
    // comment or a heading.
    if (trimBlanks(key).isEmpty() || key.contains(u'=') || key != trimBlanks(key) || key.startsWith(u';') ||
        key.startsWith(u'['))
        throw std::runtime_error(
            QStringLiteral("INI ファイルのキー名に使えません：%1").arg(key).toStdString());
    // Encoded before any line is touched, so a value that fails leaves the list as it was.
    const QByteArray valueBytes = encodeStrict(quoted(value), QStringLiteral("%1 の値").arg(key));

    const int k = findKey(section, key);
    if (k >= 0) {
        Line& l = m_lines[k];
        // An equal value leaves the line alone, including any quotes it has in the file.
        if (l.value == value)
            return;
        // Keep the key as spelled in the file and the blanks around "=".
        qsizetype eq = l.raw.indexOf('=');
        // In the raw bytes "=" cannot be half of a double-byte character either. For "Key = 5" and
        // the new value 7, eq goes from 4 to 6, and "Key = " is kept before the 7.
        ++eq;
        while (eq < l.raw.size() && (l.raw[eq] == ' ' || l.raw[eq] == '\t'))
            ++eq;
        l.raw = l.raw.left(eq) + valueBytes;
        l.value = value;
        return;
    }

    Line line;
    line.kind = Line::Key;
    line.key = key;
    line.value = value;
    line.raw = encodeStrict(key, QStringLiteral("キー %1").arg(key)) + '=' + valueBytes;
    // Added lines end in CR LF even where the rest of the file uses LF.
    line.eol = CrLf;

    const int s = findSection(section);
    if (s >= 0) {
        line.section = m_lines[s].section;
        // After the last key of the section's first block, or right after its heading.
        int after = s;
        // Blank lines and comments after the last key stay below the new one: with the heading at
        // 0, a key at 1 and a blank line at 2, the new line goes in at 2.
        for (int i = s + 1; i < m_lines.size() && m_lines[i].kind != Line::Section; ++i)
            if (m_lines[i].kind == Line::Key)
                after = i;
        // A last line without a line end would otherwise run together with the new one.
        if (m_lines[after].eol.isEmpty())
            m_lines[after].eol = CrLf;
        m_lines.insert(after + 1, std::move(line));
        return;
    }

    if (!m_lines.isEmpty() && m_lines.back().eol.isEmpty())
        m_lines.back().eol = CrLf;
    Line heading;
    heading.kind = Line::Section;
    heading.section = section;
    heading.raw = '[' + encodeStrict(section, QStringLiteral("セクション名")) + ']';
    heading.eol = CrLf;
    m_lines.append(std::move(heading));
    line.section = section;
    m_lines.append(std::move(line));
}

QByteArray IniFile::toBytes() const {
    QByteArray out;
    for (const Line& l : m_lines) {
        out += l.raw;
        out += l.eol;
    }
    return out;
}

void IniFile::save() const {
    if (m_path.isEmpty())
        throw std::runtime_error(QStringLiteral("INI ファイルの保存先がありません").toStdString());
    ReplaceError failure;
    if (!replaceFile(m_path, toBytes(), &failure))
        throw std::runtime_error(
            QStringLiteral("%1 に書き込めません：%2").arg(failure.path, failure.text).toStdString());
    // Reached only once the file is replaced; the member is mutable because save() is const.
    m_exists = true;
}

void IniFile::saveAs(const QString& path) {
    // The new path stays, so later calls of save() write there too.
    m_path = paths::resolve(path);
    save();
}

// Reads and replaces the whole file for one key; for several, load once, call writeString() for
// each and save once.
void writeIniValue(const QString& path, const QString& section, const QString& key, const QString& value) {
    IniFile ini = IniFile::load(path);
    ini.writeString(section, key, value);
    ini.save();
}

} // namespace plat
