#pragma once

#include <QByteArray>
#include <QString>

namespace plat {

// Why a file could not be replaced.
struct ReplaceError {
    // Create: no new file could be made beside the old one (the folder is missing or will not take
    // it); Write: writing, syncing or renaming the new file failed.
    enum Step { Create, Write };
    Step step = Write;
    QString path; // the file that was to be replaced: resolved, and through a symbolic link
    QString text; // the system's text
};

// An atomic replace: the bytes go to a new file beside the old one (the path is resolved
// case-insensitively; a symbolic link is kept and the file it points to replaced), are synced,
// take the old file's permissions (a new file gets the usual ones), and are renamed over the path,
// whose folder is then synced. A reader sees the old file or the new one, never a part; a reader
// that holds the old file open keeps reading the old bytes. On failure it returns false with
// `error` filled, the file that stood there is as it was and no temporary file is left.
bool replaceFile(const QString& path, const QByteArray& bytes, ReplaceError* error = nullptr);

} // namespace plat
