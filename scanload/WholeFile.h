#pragma once

#include <QByteArray>
#include <QString>

namespace scanload {

// A file put in place in one step: written to a new file beside it, synced, and renamed over the
// path only when every byte is on disk, so a reader never sees a half-written file and a failure
// leaves the file that stood there as it was.
struct WholeFile {
    enum class Failure { None, Open, Write };
    Failure failure = Failure::None;
    QString errorText; // the system's text

    bool write(const QString& path, const QByteArray& bytes);
};

} // namespace scanload
