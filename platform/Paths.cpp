#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace plat::paths {

namespace {

// The entry of dir whose name equals name but for case; empty when there is none. When several
// entries differ from each other only by case, the first in name order is taken.
QString findEntry(const QString& dir, const QString& name) {
    QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QStringList entries =
        d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

// The path with its empty components dropped and no trailing separator, as the walk builds it.
QString normalised(bool absolute, const QStringList& parts) {
    QString out = parts.join(u'/');
    return absolute ? u'/' + out : out;
}

// Whether the path exists, followed through links as QFileInfo::exists() does; a stat() of its
// own, as every file of a posting is looked up here first.
bool existsOnDisk(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// resolve() of a non-empty path; *whole tells whether it returned the path as given because that
// exists.
QString resolveNonEmpty(const QString& path, bool* whole) {
    // The paths the programs build have no empty component and no trailing separator: such a
    // path is its own normal form, and one that exists is the answer without a walk.
    if (!path.contains(u"//") && (path.size() == 1 || !path.endsWith(u'/')) && existsOnDisk(path)) {
        *whole = true;
        return path;
    }
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // A path that exists as given: every folder on the way exists as given too, so the walk below
    // would keep each component. One test instead of one per component.
    const QString given = normalised(absolute, parts);
    *whole = !given.isEmpty() && existsOnDisk(given);
    if (*whole)
        return given;
    QString out = absolute ? QStringLiteral("/") : QString();
    bool resolving = true;
    for (const QString& part : parts) {
        QString name = part;
        if (resolving && part != u"." && part != u"..") {
            const QString candidate = out + part;
            if (!existsOnDisk(candidate)) {
                const QString found = findEntry(out, part);
                if (found.isEmpty())
                    resolving = false; // the rest does not exist yet: keep it as given
                else
                    name = found;
            }
        }
        out += name;
        out += u'/';
    }
    if (out.size() > 1)
        out.chop(1);
    return out;
}

} // namespace

QString resolve(const QString& path) {
    bool whole = false;
    return path.isEmpty() ? path : resolveNonEmpty(path, &whole);
}

bool exists(const QString& path) {
    if (path.isEmpty())
        return false;
    bool whole = false;
    const QString resolved = resolveNonEmpty(path, &whole);
    return whole || existsOnDisk(resolved);
}

QString join(const QString& dir, const QString& name) {
    QString joined = dir + name;
    joined.replace(u'\\', u'/');
    // "C:/x/" + "\y" and similar joins give a doubled separator; one is meant.
    while (joined.contains(QStringLiteral("//")))
        joined.replace(QStringLiteral("//"), QStringLiteral("/"));
    return joined;
}

bool makeDirs(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString resolved = resolve(path);
    QFileInfo fi(resolved);
    if (fi.isDir())
        return true;
    return QDir().mkpath(resolved);
}

} // namespace plat::paths
