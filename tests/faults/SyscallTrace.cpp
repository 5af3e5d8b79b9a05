#include "SyscallTrace.h"

#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace faults {

namespace {

// "<tid> name(fd<path>, "data"..., …) = result" or "<tid> name(fd<path>) = ? " and the like; a
// call another thread interrupted is printed as "name(… <unfinished ...>" and its end as
// "<... name resumed>…", which names no new call.
const QRegularExpression& callLine() {
    static const QRegularExpression re(uR"(^(\d+)\s+([a-z_0-9]+)\((.*)$)"_s);
    return re;
}

// The path of a first argument "12</a/b>"; -y prints it in angle brackets after the number.
QString pathOf(const QString& args) {
    static const QRegularExpression fd(uR"(^\d+<([^>]*)>)"_s);
    const QRegularExpressionMatch m = fd.match(args);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The second argument when it is a quoted string: its escaped text up to the closing quote.
QString dataOf(const QString& args) {
    const qsizetype open = args.indexOf(u", \""_s);
    if (open < 0 || args.lastIndexOf(u'>', open) < 0)
        return {};
    QString out;
    for (qsizetype i = open + 3; i < args.size(); ++i) {
        if (args[i] == u'\\' && i + 1 < args.size()) {
            out += args[i];
            out += args[++i];
        } else if (args[i] == u'"') {
            break;
        } else {
            out += args[i];
        }
    }
    return out;
}

} // namespace

SyscallTrace SyscallTrace::read(const QString& traceFile) {
    SyscallTrace t;
    QFile f(traceFile);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    QString mainThread;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const qsizetype space = line.indexOf(u' ');
        if (space <= 0)
            continue;
        const QString tid = line.left(space);
        if (mainThread.isEmpty())
            mainThread = tid;
        if (tid != mainThread)
            continue;
        const QString rest = line.mid(space + 1).trimmed();
        if (rest.startsWith(u"+++ killed by SIGKILL"_s)) {
            t.m_killed = true;
            continue;
        }
        const QRegularExpressionMatch m = callLine().match(line);
        if (!m.hasMatch())
            continue; // signals, exits, "<... resumed>" ends
        Syscall c;
        c.name = m.captured(2);
        const QString args = m.captured(3);
        c.path = pathOf(args);
        c.data = dataOf(args);
        c.killed = args.endsWith(u"= ?"_s) || args.contains(u"<unfinished ...>"_s);
        t.m_calls << c;
    }
    // Only the last call can be the one the kill came in.
    for (qsizetype i = 0; i + 1 < t.m_calls.size(); ++i)
        t.m_calls[i].killed = false;
    if (!t.m_killed && !t.m_calls.isEmpty())
        t.m_calls.last().killed = false;
    return t;
}

qsizetype SyscallTrace::find(const std::function<bool(const Syscall&)>& match, qsizetype from) const {
    for (qsizetype i = qMax<qsizetype>(0, from); i < m_calls.size(); ++i)
        if (match(m_calls[i]))
            return i;
    return -1;
}

qsizetype SyscallTrace::findBack(const std::function<bool(const Syscall&)>& match, qsizetype before) const {
    for (qsizetype i = qMin(before, m_calls.size()) - 1; i >= 0; --i)
        if (match(m_calls[i]))
            return i;
    return -1;
}

int SyscallTrace::ordinal(qsizetype i, bool onPath) const {
    int n = 0;
    for (qsizetype k = 0; k <= i && k < m_calls.size(); ++k)
        if (m_calls[k].name == m_calls[i].name && (!onPath || m_calls[k].path == m_calls[i].path))
            ++n;
    return n;
}

} // namespace faults
