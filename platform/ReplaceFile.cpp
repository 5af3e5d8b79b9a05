#include "ReplaceFile.h"

#include "Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

bool fail(ReplaceError* error, ReplaceError::Step step, const QString& path, int err) {
    if (error)
        *error = {step, path, QString::fromLocal8Bit(std::strerror(err))};
    return false;
}

// A new file beside the target, named after it and hidden: ".NAME.xxxxxx". Created with the usual
// permissions, so that the umask (and a default ACL of the folder) apply to a file that is new.
int createBeside(const QByteArray& dir, const QByteArray& base, QByteArray* temp) {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = dir + "/." + base + '.';
        for (int i = 0; i < 6; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        int fd;
        do {
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST) {
            *temp = name;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

bool replaceFile(const QString& path, const QByteArray& bytes, ReplaceError* error) {
    QString target = paths::resolve(path);
    // One lstat tells a link (replaced at its target) from the file itself, whose permissions
    // the new file keeps.
    struct stat st;
    bool keepMode = ::lstat(QFile::encodeName(target).constData(), &st) == 0;
    if (keepMode && S_ISLNK(st.st_mode)) {
        target = QFileInfo(target).symLinkTarget();
        keepMode = ::stat(QFile::encodeName(target).constData(), &st) == 0;
    }
    keepMode = keepMode && S_ISREG(st.st_mode);
    const QByteArray native = QFile::encodeName(target);
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray dir =
        slash < 0 ? QByteArrayLiteral(".") : (slash == 0 ? QByteArrayLiteral("/") : native.left(slash));
    const QByteArray base = slash < 0 ? native : native.mid(slash + 1);

    QByteArray temp;
    const int fd = createBeside(dir, base, &temp);
    if (fd < 0)
        return fail(error, ReplaceError::Create, target, errno);
    // The new file keeps the permissions of the one it replaces.
    if ((keepMode && ::fchmod(fd, st.st_mode & 07777) != 0) ||
        !writeAll(fd, bytes.constData(), bytes.size()) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return fail(error, ReplaceError::Write, target, err);
    }
    if (::close(fd) != 0 || ::rename(temp.constData(), native.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return fail(error, ReplaceError::Write, target, err);
    }
    // The rename reaches the disk with the folder. The new file is in place by now, so a folder
    // that cannot be synced does not make the replace a failure (its caller would do it again).
    int dfd;
    do {
        dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (dfd < 0 && errno == EINTR);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace plat
