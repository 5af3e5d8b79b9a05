#include "ShellOpen.h"

#include "Paths.h"

#include <QFileInfo>
#include <QProcess>

namespace plat {

bool ShellOpener::open(const QString& path) {
    if (path.isEmpty())
        return false;
    const QString resolved = paths::resolve(path);
    const QFileInfo fi(resolved);
    if (!fi.exists())
        return false;
    // The program or document goes to the process as one argument; no shell ever parses it.
    if (fi.isFile() && fi.isExecutable())
        return QProcess::startDetached(fi.absoluteFilePath(), {});
    return QProcess::startDetached(QStringLiteral("xdg-open"), {fi.absoluteFilePath()});
}

} // namespace plat
