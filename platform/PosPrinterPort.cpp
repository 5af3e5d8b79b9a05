/*
 * Carries printer bytes over a file descriptor, for device and plain files in one class and for
 * TCP in another. forDevice() picks the class from the device text; connect() then takes an flock
 * and leaves a non-blocking descriptor, which write() feeds through writeAll(). Waits are measured
 * against steady-clock deadlines, so a change of the system time does not stretch or cut them. A
 * failed connect() closes what it opened, which lets the caller simply try again.
 */
#include "PosPrinterPort.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

QString systemText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

QString busyText() {
    return QStringLiteral("プリンタは他のプログラムが使用中です");
}
QString noAnswerText() {
    return QStringLiteral("プリンタから応答がありません");
}
QString peerClosedText() {
    return QStringLiteral("プリンタが接続を切りました");
}

// A negative time counts as 0, a deadline that has already come.
SteadyClock::time_point deadlineIn(int ms) {
    return SteadyClock::now() + std::chrono::milliseconds(std::max(ms, 0));
}

// Never negative, because poll() takes a negative timeout as "wait for ever". Fractions are cut
// off: 0.7 ms left gives 0.
int msUntil(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return int(std::max<qint64>(left.count(), 0));
}

// The exclusive lock of a device: flock on fd, tried until the deadline.
PosResult lockUntil(int fd, SteadyClock::time_point deadline, QString* error) {
    // flock() has no timeout of its own, hence the non-blocking attempts with pauses. The deadline
    // is tested after the attempt, so a timeout of 0 still tries once.
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return PosResult::Success;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            *error = systemText(errno);
            return PosResult::Failure;
        }
        if (SteadyClock::now() >= deadline) {
            *error = busyText();
            return PosResult::Timeout;
        }
        std::this_thread::sleep_for(20ms);
    }
}

// Writes every byte to a non-blocking descriptor. A printer takes a long slip as fast as it prints,
// so the timeout bounds a stall: timeoutMs without any byte taken.
PosResult writeAll(int fd, const QByteArray& bytes, int timeoutMs, bool socket, QString* error) {
    // With 1000 bytes of which the first call takes 400, done becomes 400, the deadline starts
    // afresh and the next call offers the remaining 600. After a Timeout or Failure, part of the
    // bytes may already be with the printer.
    auto deadline = deadlineIn(timeoutMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const char* p = bytes.constData() + done;
        const size_t n = size_t(bytes.size() - done);
        // MSG_NOSIGNAL makes a closed connection come back as an error; without it SIGPIPE would
        // by default end the program.
        const ssize_t w = socket ? ::send(fd, p, n, MSG_NOSIGNAL) : ::write(fd, p, n);
        if (w > 0) {
            done += w;
            deadline = deadlineIn(timeoutMs);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            *error = systemText(errno);
            return PosResult::Failure;
        }
        pollfd pfd{fd, POLLOUT, 0};
        const int left = msUntil(deadline);
        // With no time left poll() is skipped and 0 counts as a timeout. An error state on the
        // descriptor also wakes poll(); the next write attempt then reports its cause.
        const int ready = left > 0 ? ::poll(&pfd, 1, left) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            *error = noAnswerText();
            return PosResult::Timeout;
        }
    }
    return PosResult::Success;
}

// A port on one file descriptor: a device file or a plain file.
class FilePort : public PosPort {
public:
    FilePort(QString path, bool plain, int ioTimeoutMs)
        : m_path(std::move(path)), m_plain(plain), m_ioTimeout(ioTimeoutMs) {}
    ~FilePort() override { disconnect(); }

    // The one deadline covers the wait for the lock; the descriptor is opened first because flock
    // works on it.
    PosResult connect(int timeoutMs, QString* error) override {
        const auto deadline = deadlineIn(timeoutMs);
        const QString path = m_plain ? paths::resolve(m_path) : m_path;
        // O_CREAT is for the plain file only: a missing device must fail instead of leaving an
        // ordinary file under its name. O_APPEND adds each slip after the earlier ones, and
        // O_NOCTTY keeps a terminal device from becoming the program's controlling terminal.
        const int flags = m_plain ? O_WRONLY | O_APPEND | O_CREAT : O_WRONLY | O_NOCTTY;
        m_fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
        if (m_fd < 0) {
            *error = path + QStringLiteral(": ") + systemText(errno);
            return errno == EBUSY ? PosResult::Timeout : PosResult::Offline;
        }
        const PosResult locked = lockUntil(m_fd, deadline, error);
        if (locked != PosResult::Success)
            disconnect();
        return locked;
    }
    PosResult write(const QByteArray& bytes, QString* error) override {
        return writeAll(m_fd, bytes, m_ioTimeout, false, error);
    }
    // Adds no wait: writeAll() gives Success only once the system has taken every byte.
    PosResult finish(QString*) override { return PosResult::Success; }
    void disconnect() override {
        if (m_fd >= 0)
            ::close(m_fd); // drops the flock too
        m_fd = -1;
    }
    bool plainText() const override { return m_plain; }

private:
    QString m_path;
    bool m_plain;
    int m_ioTimeout;
    int m_fd = -1;
};

// Programs sharing a printer must arrive at the same folder here, since they exclude each other
// only through the same lock file.
QString runtimeDir() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir())
        return xdg;
    return QDir::tempPath();
}

// A raw TCP printer (port 9100). The lock is a lock file of the runtime folder named after the
// address, so two programs of this machine take turns; the printer itself serves one connection.
class TcpPort : public PosPort {
public:
    TcpPort(QString host, QString port, int ioTimeoutMs)
        : m_host(std::move(host)), m_port(std::move(port)), m_ioTimeout(ioTimeoutMs) {}
    ~TcpPort() override { disconnect(); }

    // timeoutMs bounds the wait for the lock; open() then gives the connection attempts their own
    // deadline from m_ioTimeout. The lock comes first, so no connection is tried while another
    // program is printing.
    PosResult connect(int timeoutMs, QString* error) override {
        const auto deadline = deadlineIn(timeoutMs);
        QString lockName = QStringLiteral("posprinter-%1-%2.lock").arg(m_host, m_port);
        // A slash in the host would otherwise point into a subfolder.
        lockName.replace(u'/', u'_');
        const QByteArray lockPath = QFile::encodeName(runtimeDir() + u'/' + lockName);
        m_lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A lock file created by another user has mode 0644 and may refuse writing; flock also
        // works on a descriptor opened for reading.
        if (m_lockFd < 0)
            m_lockFd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
        if (m_lockFd < 0) {
            *error = QString::fromLocal8Bit(lockPath) + QStringLiteral(": ") + systemText(errno);
            return PosResult::Failure;
        }
        PosResult r = lockUntil(m_lockFd, deadline, error);
        if (r == PosResult::Success)
            r = open(error);
        // This gives back the lock as well when the connection fails. If it stayed held, the next
        // connect() would open the file anew and be shut out by this program's own earlier lock.
        if (r != PosResult::Success)
            disconnect();
        return r;
    }

    PosResult write(const QByteArray& bytes, QString* error) override {
        // Checked up front, because a send to a connection the printer has closed can still be
        // accepted locally and look like success.
        if (peerGone()) {
            *error = peerClosedText();
            return PosResult::Failure;
        }
        return writeAll(m_fd, bytes, m_ioTimeout, true, error);
    }

    // Everything written is acknowledged by the printer; the write timeout bounds a stall, a time
    // in which the printer takes nothing more.
    PosResult finish(QString* error) override {
        auto deadline = deadlineIn(m_ioTimeout);
        // No real count equals -1, so the first pass starts the deadline.
        int before = -1;
        for (;;) {
            int unsent = 0;
            // SIOCOUTQ gives the bytes the other end has not acknowledged yet.
            if (::ioctl(m_fd, SIOCOUTQ, &unsent) != 0) {
                *error = systemText(errno);
                return PosResult::Failure;
            }
            // Tested before peerGone(), so a printer that took everything and then closed counts
            // as Success.
            if (unsent == 0)
                return PosResult::Success;
            // A change from 3000 to 1200 bytes starts the time afresh; 1200 staying at 1200 for
            // m_ioTimeout ends in Timeout.
            if (unsent != before)
                deadline = deadlineIn(m_ioTimeout);
            before = unsent;
            if (peerGone()) {
                *error = peerClosedText();
                return PosResult::Failure;
            }
            if (SteadyClock::now() >= deadline) {
                *error = noAnswerText();
                return PosResult::Timeout;
            }
            std::this_thread::sleep_for(5ms);
        }
    }

    // The socket goes before the lock, so the next program gets its turn only after this
    // connection is closed. The -1 values make a second call, such as the destructor's, do
    // nothing.
    void disconnect() override {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        m_fd = m_lockFd = -1;
    }

private:
    PosResult open(QString* error) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* found = nullptr;
        const int rc =
            ::getaddrinfo(m_host.toUtf8().constData(), m_port.toUtf8().constData(), &hints, &found);
        if (rc != 0) {
            *error = m_host + QStringLiteral(": ") + QString::fromLocal8Bit(::gai_strerror(rc));
            return PosResult::Offline;
        }
        // One deadline is shared by all addresses of the host, so several dead ones do not add up
        // their timeouts.
        const auto deadline = deadlineIn(m_ioTimeout);
        PosResult r = PosResult::Offline;
        for (addrinfo* a = found; a; a = a->ai_next) {
            r = connectTo(a, deadline, error);
            // Offline or Failure moves on to the next address. Timeout ends the loop, as the
            // shared time is used up. The error text is that of the last address tried.
            if (r == PosResult::Success || r == PosResult::Timeout)
                break;
        }
        ::freeaddrinfo(found);
        return r;
    }

    // On success m_fd is connected and still non-blocking, as writeAll() expects; on failure it is
    // -1 again, ready for the next address.
    PosResult connectTo(const addrinfo* a, SteadyClock::time_point deadline, QString* error) {
        const QString where = m_host + u':' + m_port + QStringLiteral(": ");
        m_fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (m_fd < 0) {
            *error = where + systemText(errno);
            return PosResult::Failure;
        }
        if (::connect(m_fd, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                *error = where + systemText(errno);
                closeSocket();
                return PosResult::Offline;
            }
            // The connection is under way; POLLOUT reports its end, good or bad, and SO_ERROR
            // below tells which.
            pollfd pfd{m_fd, POLLOUT, 0};
            int ready;
            do
                ready = ::poll(&pfd, 1, msUntil(deadline));
            while (ready < 0 && errno == EINTR);
            if (ready <= 0) {
                *error = where + noAnswerText();
                closeSocket();
                return PosResult::Timeout;
            }
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err != 0) {
                *error = where + systemText(err);
                closeSocket();
                return PosResult::Offline;
            }
        }
        return PosResult::Success;
    }

    // Closes the socket alone, unlike disconnect(): the lock must stay held while open() tries
    // further addresses.
    void closeSocket() {
        ::close(m_fd);
        m_fd = -1;
    }

    // The printer closed its end or reset the connection. Status bytes it sent are read and dropped.
    bool peerGone() {
        // The timeout of 0 only looks and does not wait. POLLRDHUP also reports a printer that
        // closed just its sending side.
        pollfd pfd{m_fd, POLLIN | POLLRDHUP, 0};
        if (::poll(&pfd, 1, 0) <= 0)
            return false;
        if (pfd.revents & (POLLERR | POLLHUP | POLLRDHUP))
            return true;
        char buf[256];
        // Reads until nothing is waiting (EAGAIN, still connected) or the stream has ended (0,
        // gone).
        for (;;) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0)
                return true;
            if (n < 0)
                return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        }
    }

    QString m_host;
    QString m_port;
    int m_ioTimeout;
    int m_fd = -1;
    int m_lockFd = -1;
};

} // namespace

// The schemes are matched without regard to case. The device is not contacted here, so a
// well-formed text gives a port even when the printer is absent.
std::unique_ptr<PosPort> PosPort::forDevice(const QString& device, int ioTimeoutMs) {
    const QString tcp = QStringLiteral("tcp://");
    const QString file = QStringLiteral("file://");
    if (device.startsWith(tcp, Qt::CaseInsensitive)) {
        QString address = device.mid(tcp.size());
        if (address.endsWith(u'/'))
            address.chop(1);
        // The last colon separates the port, since an IPv6 host has colons of its own:
        // "printer:9100" splits at 7 into "printer" and "9100". No colon (-1) or an empty host (0)
        // is refused.
        const qsizetype colon = address.lastIndexOf(u':');
        if (colon <= 0)
            return nullptr;
        QString host = address.left(colon);
        const QString port = address.mid(colon + 1);
        bool ok = false;
        const int number = port.toInt(&ok);
        if (!ok || number < 1 || number > 65535)
            return nullptr;
        // Brackets only set an IPv6 host apart from the port; getaddrinfo() wants it without them.
        if (host.startsWith(u'[') && host.endsWith(u']'))
            host = host.mid(1, host.size() - 2);
        // The port is written back from the number, so "09100" and "9100" lead to the same lock
        // file name.
        return std::make_unique<TcpPort>(host, QString::number(number), ioTimeoutMs);
    }
    if (device.startsWith(file, Qt::CaseInsensitive)) {
        const QString path = device.mid(file.size());
        if (!path.startsWith(u'/') || path.size() < 2)
            return nullptr;
        return std::make_unique<FilePort>(path, true, ioTimeoutMs);
    }
    if (device.startsWith(u'/') && device.size() > 1)
        return std::make_unique<FilePort>(device, false, ioTimeoutMs);
    return nullptr;
}

} // namespace plat
