/*
 * Turns a Windows program name from the settings into an executable file of this system and hands
 * it to the shell opener. An empty path from resolve() is its sign of failure; start() then
 * returns false and leaves the reason as resolve() wrote it. The reason is written on failure
 * alone.
 */
#include "SenderProgram.h"

#include <platform/Paths.h>

#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace scanload {

QString SenderProgram::notStartedText(const QString& setting, const QString& name, const QString& reason) {
    return u"%1 (%2) を起動できませんでした\n送信は行われていません\n%3"_s.arg(name, setting, reason);
}

QString SenderProgram::notStartedEvent() {
    return u"ｴﾗｰ:送信起動"_s;
}

QString SenderProgram::resolve(const QString& windowsName, const plat::Registry& registry, QString* reason) {
    QString mapped;
    // A name that cannot be mapped arrives as an exception; it becomes a reason text, so callers
    // have one way of failure to handle.
    try {
        mapped = registry.mapPath(windowsName.trimmed(), u"EosExeName / FaxExeName"_s);
    } catch (const std::runtime_error& e) {
        *reason = QString::fromStdString(e.what());
        return {};
    }
    QStringList candidates = {plat::paths::resolve(mapped)};
    const QString suffix = QFileInfo(mapped).suffix().toLower();
    // The name without its suffix is tried first: "EOS_VM.bat" gives the candidates "EOS_VM", then
    // "EOS_VM.bat".
    if (suffix == u"exe"_s || suffix == u"bat"_s)
        candidates.prepend(plat::paths::resolve(mapped.left(mapped.size() - suffix.size() - 1)));
    for (const QString& c : candidates) {
        const QFileInfo fi(c);
        if (fi.isFile() && fi.isExecutable())
            return fi.absoluteFilePath();
    }
    *reason = u"実行できるファイルがありません: "_s + mapped;
    return {};
}

bool SenderProgram::start(const QString& windowsName, const plat::Registry& registry,
                          plat::ShellOpener& shell, QString* reason) {
    const QString program = resolve(windowsName, registry, reason);
    if (program.isEmpty())
        return false;
    if (!shell.open(program)) {
        *reason = u"起動に失敗しました: "_s + program;
        return false;
    }
    return true;
}

} // namespace scanload
