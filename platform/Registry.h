#pragma once

#include "IniFile.h"

#include <QProcessEnvironment>
#include <QString>

namespace plat {

// The registry stand-in: an INI-format file looked for at $VMPOS_REGISTRY, then
// $XDG_CONFIG_HOME/velmaro/registry.ini (default ~/.config/velmaro/registry.ini), then
// /etc/velmaro/registry.ini. A [DRIVES] section (C=/srv/pos-c) maps drive letters of paths
// copied from Windows settings.
class Registry {
public:
    static constexpr const char* PosKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\VELMARO\\VMPOS";

    // Finds and reads the registry file (the first of candidates() that exists); no file gives an
    // empty registry.
    static Registry load(const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());
    // The places looked at, in order (for a message that says where the file was looked for).
    static QStringList candidates(const QProcessEnvironment& env);
    static Registry fromFile(const QString& path);

    QString filePath() const { return m_ini.path(); }
    bool found() const { return m_ini.exists(); }

    QString value(const QString& key, const QString& name, const QString& def = {}) const;
    // INSTALLDIR of the POS product, mapped to a Linux path (see mapPath); empty when missing.
    QString installDir() const;

    // Maps a path from a Windows setting: "C:\VMPOS\DATA" → "/srv/pos-c/VMPOS/DATA" by [DRIVES];
    // backslashes become slashes; a trailing slash is dropped; a path that starts with "/" is
    // already a Linux path. A drive letter without a mapping, a network path ("\\server\share"), a
    // path rooted without a drive ("\VMPOS\DATA") or a relative one ("VMPOS\DATA") throws
    // std::runtime_error naming the path and `what` (the setting it came from).
    QString mapPath(const QString& windowsPath, const QString& what) const;

private:
    IniFile m_ini;
};

} // namespace plat
