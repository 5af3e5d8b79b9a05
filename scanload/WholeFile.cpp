/*
 * Swaps a file's content in one step by way of a temporary file, with the reason for a failed
 * write left in failure and errorText.
 */
#include "WholeFile.h"

#include <platform/Paths.h>
#include <platform/PosixFile.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace scanload {

bool WholeFile::write(const QString& path, const QByteArray& bytes) {
    const QString target = plat::paths::resolve(path);
    const QFileInfo info(target);
    // The temporary file sits in the target's own folder because rename() cannot cross file
    // systems; the process id keeps two running programs off each other's file.
    const QString temp = info.absolutePath() + u"/."_s + info.fileName() + u"."_s +
                         QString::number(QCoreApplication::applicationPid()) + u".tmp"_s;
    // Clears a leftover of an earlier process that had the same id.
    QFile::remove(temp);
    plat::PosixFile f;
    if (!f.open(temp, plat::PosixFile::ReadWriteCreate)) {
        failure = Failure::Open;
        errorText = f.errorText();
        return false;
    }
    if (!f.writeAt(0, bytes) || !f.sync()) {
        failure = Failure::Write;
        errorText = f.errorText();
        f.close();
        QFile::remove(temp);
        return false;
    }
    f.close();
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        failure = Failure::Write;
        // errno is read before the removal below, which could overwrite it.
        errorText = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temp);
        return false;
    }
    failure = Failure::None;
    return true;
}

} // namespace scanload
