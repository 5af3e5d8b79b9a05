/*
 * Keeps one file descriptor and does positioned reads and writes on it, repeating calls that a
 * signal interrupts or that move only part of the bytes. open() resolves the path, turns the mode
 * into system flags and sets m_append, which later decides whether writeAt() obeys its offset. The
 * reading, writing and syncing methods leave the reason of a failure in m_error, while size()
 * reports one just by -1. syncFolder() works from the stored path instead of the descriptor.
 */
#include "PosixFile.h"

#include "Paths.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

QString systemError(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// None of the modes truncates, so the bytes of an existing file are kept. Without O_CREAT a
// missing file makes the open fail.
int openFlags(PosixFile::Mode mode) {
    switch (mode) {
    case PosixFile::ReadOnly:
        return O_RDONLY;
    case PosixFile::ReadWrite:
        return O_RDWR;
    case PosixFile::ReadWriteCreate:
        return O_RDWR | O_CREAT;
    case PosixFile::Append:
        return O_WRONLY | O_APPEND;
    case PosixFile::AppendCreate:
        return O_WRONLY | O_APPEND | O_CREAT;
    case PosixFile::ReadAppend:
        return O_RDWR | O_APPEND;
    case PosixFile::ReadAppendCreate:
        return O_RDWR | O_APPEND | O_CREAT;
    }
    return O_RDONLY;
}

} // namespace

PosixFile::~PosixFile() {
    close();
}

PosixFile::PosixFile(PosixFile&& o) noexcept
    : m_fd(o.m_fd), m_path(std::move(o.m_path)), m_error(std::move(o.m_error)), m_append(o.m_append) {
    // Otherwise both objects would close the same descriptor.
    o.m_fd = -1;
}

PosixFile& PosixFile::operator=(PosixFile&& o) noexcept {
    if (this != &o) {
        // The descriptor held so far would leak if it were overwritten. The self-check keeps this
        // call from closing the very one being moved.
        close();
        m_fd = o.m_fd;
        m_path = std::move(o.m_path);
        m_error = std::move(o.m_error);
        m_append = o.m_append;
        o.m_fd = -1;
    }
    return *this;
}

bool PosixFile::open(const QString& path, Mode mode) {
    close();
    m_error.clear();
    m_path = paths::resolve(path);
    // Must list the same modes that get O_APPEND in openFlags(), because writeAt() picks its
    // system call by this flag.
    m_append = mode == Append || mode == AppendCreate || mode == ReadAppend || mode == ReadAppendCreate;
    // O_CLOEXEC: a program started from this one must not keep the file, or its locks, open.
    const QByteArray native = QFile::encodeName(m_path);
    int fd;
    do {
        fd = ::open(native.constData(), openFlags(mode) | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_error = systemError(errno);
        return false;
    }
    m_fd = fd;
    return true;
}

void PosixFile::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // A second close() then does nothing, as when the destructor follows an explicit call; the
        // old number may by then belong to another file.
        m_fd = -1;
    }
}

qint64 PosixFile::size() const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return st.st_size;
}

// Bytes gather in a local buffer, so *out is untouched on failure. A zero length succeeds without
// reading and gives an empty array.
bool PosixFile::readAt(qint64 offset, qint64 length, QByteArray* out) {
    m_error.clear();
    if (m_fd < 0) {
        m_error = systemError(EBADF);
        return false;
    }
    if (offset < 0 || length < 0) {
        m_error = systemError(EINVAL);
        return false;
    }
    QByteArray buf(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, buf.data() + done, static_cast<size_t>(length - done), offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = systemError(errno);
            return false;
        }
        // Zero means end of file. Asking for 100 bytes at offset 50 of a 120-byte file gets 70,
        // then 0, and reports 70 of 100.
        if (n == 0) {
            m_error = QStringLiteral("The file ends after %1 of %2 bytes").arg(done).arg(length);
            return false;
        }
        done += n;
    }
    if (out)
        *out = std::move(buf);
    return true;
}

// An empty result is either an empty file or a failure; only errorText() tells them apart. Bytes
// read before an error are dropped.
QByteArray PosixFile::readAll() {
    m_error.clear();
    QByteArray out;
    if (m_fd < 0) {
        m_error = systemError(EBADF);
        return out;
    }
    char buf[65536];
    qint64 offset = 0;
    for (;;) {
        const ssize_t n = ::pread(m_fd, buf, sizeof buf, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = systemError(errno);
            return {};
        }
        if (n == 0)
            return out;
        out.append(buf, n);
        offset += n;
    }
}

bool PosixFile::writeAt(qint64 offset, const QByteArray& bytes) {
    m_error.clear();
    if (m_fd < 0) {
        m_error = systemError(EBADF);
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        // With O_APPEND the kernel puts each write at the current end, so offset plays no part
        // there. An error midway leaves the bytes already written in the file.
        const ssize_t n =
            m_append ? ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done))
                     : ::pwrite(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done),
                                offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = systemError(errno);
            return false;
        }
        done += n;
    }
    return true;
}

bool PosixFile::append(const QByteArray& bytes) {
    if (m_append)
        return writeAt(0, bytes);
    // Without O_APPEND the end is looked up once, and the bytes go there as a positioned write.
    const qint64 end = size();
    if (end < 0) {
        m_error = systemError(m_fd < 0 ? EBADF : errno);
        return false;
    }
    return writeAt(end, bytes);
}

bool PosixFile::truncate(qint64 length) {
    m_error.clear();
    int r;
    do {
        r = m_fd < 0 ? -1 : ::ftruncate(m_fd, length);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        m_error = systemError(m_fd < 0 ? EBADF : errno);
        return false;
    }
    return true;
}

bool PosixFile::sync() {
    m_error.clear();
    if (m_fd < 0 || ::fsync(m_fd) != 0) {
        m_error = systemError(m_fd < 0 ? EBADF : errno);
        return false;
    }
    return true;
}

bool PosixFile::syncFolder() {
    m_error.clear();
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    int fd;
    do {
        fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 || ::fsync(fd) != 0) {
        // The text is taken before the folder is closed, since that call may change errno.
        m_error = systemError(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace plat
