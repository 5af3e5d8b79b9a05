#pragma once

#include <QByteArray>
#include <QString>

namespace plat {

// A plain file descriptor with the few operations the store files need (positioned read and
// write, size, fsync); closed by the destructor. Errors carry the system's text.
class PosixFile {
public:
    // ReadAppend: writes go to the end (O_APPEND) and reads are positioned, through one descriptor.
    enum Mode { ReadOnly, ReadWrite, ReadWriteCreate, Append, AppendCreate, ReadAppend, ReadAppendCreate };

    PosixFile() = default;
    ~PosixFile();
    PosixFile(PosixFile&& o) noexcept;
    PosixFile& operator=(PosixFile&& o) noexcept;
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // Opens the path (resolved case-insensitively). False with errorText() on failure.
    bool open(const QString& path, Mode mode);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    qint64 size() const;
    // Reads exactly length bytes at offset; false on short read or error.
    bool readAt(qint64 offset, qint64 length, QByteArray* out);
    QByteArray readAll();
    // Writes all bytes at offset (or at the end in append mode); false on error.
    bool writeAt(qint64 offset, const QByteArray& bytes);
    bool append(const QByteArray& bytes);
    // Cuts the file to length bytes (drops what a failed write left behind).
    bool truncate(qint64 length);
    bool sync();
    // Syncs the folder that holds the file, so that a file just created is still there after a
    // power loss.
    bool syncFolder();

    QString errorText() const { return m_error; }
    QString path() const { return m_path; }

private:
    int m_fd = -1;
    QString m_path;
    QString m_error;
    bool m_append = false;
};

} // namespace plat
