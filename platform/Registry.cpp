#include "Registry.h"

#include "Paths.h"

#include <QFileInfo>
#include <QStringList>

#include <stdexcept>

namespace plat {

namespace {

const QString DrivesSection = QStringLiteral("DRIVES");

// Turns backslashes into slashes, folds doubled separators and drops a trailing one.
QString slashes(QString p) {
    p.replace(u'\\', u'/');
    while (p.contains(QStringLiteral("//")))
        p.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// The registry file as a message names it; an empty registry has none.
QString shownPath(const QString& path) {
    return path.isEmpty() ? QStringLiteral("（見つかりません）") : path;
}

bool isDriveLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

QStringList Registry::candidates(const QProcessEnvironment& env) {
    QStringList out;
    const QString explicitFile = env.value(QStringLiteral("VMPOS_REGISTRY"));
    if (!explicitFile.isEmpty())
        out << explicitFile;
    QString config = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (!config.startsWith(u'/')) {
        // An unset or relative XDG_CONFIG_HOME is ignored, as the base directory rules say.
        const QString home = env.value(QStringLiteral("HOME"));
        config = home.isEmpty() ? QString() : home + QStringLiteral("/.config");
    }
    if (!config.isEmpty())
        out << config + QStringLiteral("/velmaro/registry.ini");
    out << QStringLiteral("/etc/velmaro/registry.ini");
    return out;
}

Registry Registry::load(const QProcessEnvironment& env) {
    for (const QString& c : candidates(env)) {
        if (QFileInfo(paths::resolve(c)).isFile()) {
            Registry r = fromFile(c);
            if (r.found())
                return r;
        }
    }
    return {};
}

Registry Registry::fromFile(const QString& path) {
    Registry r;
    r.m_ini = IniFile::load(path);
    return r;
}

QString Registry::value(const QString& key, const QString& name, const QString& def) const {
    return m_ini.readString(key, name, def);
}

QString Registry::installDir() const {
    const QString dir = value(QString::fromLatin1(PosKey), QStringLiteral("INSTALLDIR"));
    if (dir.isEmpty())
        return {};
    return mapPath(dir, QStringLiteral("INSTALLDIR"));
}

QString Registry::mapPath(const QString& windowsPath, const QString& what) const {
    // The text was decoded from CP932 before it got here, so a backslash is a real separator and
    // never the second byte of a double-byte character.
    if (windowsPath.isEmpty())
        return {};
    if (windowsPath.startsWith(u'/'))
        return slashes(windowsPath);
    if (windowsPath.startsWith(QStringLiteral("\\\\")))
        throw std::runtime_error(QStringLiteral("設定エラー：%2 のネットワークパス %1 は使えません\n"
                                                "共有フォルダをマウントし、レジストリファイル %3 の [DRIVES] "
                                                "でドライブ文字を割り当ててください")
                                     .arg(windowsPath, what, shownPath(filePath()))
                                     .toStdString());
    if (windowsPath.size() >= 2 && windowsPath[1] == u':' && isDriveLetter(windowsPath[0])) {
        const QString letter = windowsPath.left(1).toUpper();
        const QString folder = m_ini.readString(DrivesSection, letter);
        if (folder.isEmpty())
            throw std::runtime_error(
                QStringLiteral("設定エラー：%2 のドライブ %1:（%3）にフォルダが割り当てられていません\n"
                               "レジストリファイル %4 の [DRIVES] に %1=<フォルダ> を書いてください")
                    .arg(letter, what, windowsPath, shownPath(filePath()))
                    .toStdString());
        return slashes(folder + u'/' + windowsPath.mid(2));
    }
    // "\VMPOS\DATA" is rooted on whatever drive was current, "VMPOS\DATA" relative to wherever the
    // program was started: neither names one folder.
    const QString why = windowsPath.startsWith(u'\\') ? QStringLiteral("にドライブ文字がありません")
                                                      : QStringLiteral("は相対パスです");
    throw std::runtime_error(
        QStringLiteral("設定エラー：%2 のパス %1 %4\n"
                       "C:\\VMPOS\\DATA のようにドライブ文字から書いてください"
                       "（ドライブ文字はレジストリファイル %3 の [DRIVES] で割り当てます）")
            .arg(windowsPath, what, shownPath(filePath()), why)
            .toStdString());
}

} // namespace plat
