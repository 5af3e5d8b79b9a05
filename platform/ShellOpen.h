#pragma once

#include <QString>
#include <QStringList>

namespace plat {

// Shell "open" of a program or document, never through a shell command line: an executable is
// started detached without arguments, anything else goes to xdg-open.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // False when the file does not exist or could not be started.
    virtual bool open(const QString& path);
};

// Records what would have been opened.
class RecordingShellOpener : public ShellOpener {
public:
    bool open(const QString& path) override {
        opened << path;
        return result;
    }
    QStringList opened;
    bool result = true;
};

} // namespace plat
