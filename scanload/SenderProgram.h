#pragma once

#include <platform/Registry.h>
#include <platform/ShellOpen.h>

#include <QString>

namespace scanload {

// The sending programs of the EOS file and the FAX list (EosExeName, FaxExeName): a Windows name
// from the settings mapped to a program of this system and started without a shell and without
// waiting for it.
class SenderProgram {
public:
    // "<name> を起動できませんでした" with the reason; also the detail of the log event.
    static QString notStartedText(const QString& setting, const QString& name, const QString& reason);
    static QString notStartedEvent(); // the log event's title

    // The executable a setting names: the path mapped through the registry file's drives; a
    // ".EXE" or ".BAT" name stands for the file without it when that exists. Empty with *reason
    // when there is no such executable file.
    static QString resolve(const QString& windowsName, const plat::Registry& registry, QString* reason);

    // Starts the program through the shell opener. False with *reason when it could not be started.
    static bool start(const QString& windowsName, const plat::Registry& registry, plat::ShellOpener& shell,
                      QString* reason);
};

} // namespace scanload
