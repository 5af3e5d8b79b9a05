#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace postest {

// A raw TCP printer on 127.0.0.1 for tests: accepts connections one after another and keeps what
// each received. It can close a connection after some bytes (a printer switched off mid-slip) or
// never read (a stalled printer). Its thread stops when the object goes, and by itself after
// LifeSeconds, so a test that fails never leaves it running.
class TestTcpPrinter {
public:
    static constexpr int LifeSeconds = 20;
    struct Options {
        qsizetype closeAfter = -1; // reset the connection once this many bytes arrived
        bool read = true;          // false: accept, then never read
        int receiveBuffer = 0;     // SO_RCVBUF of the connections (0: the system's)
        int pauseMs = 0;           // a slow printer: this pause after each read of at most 1024 bytes
    };

    TestTcpPrinter() : TestTcpPrinter(Options{}) {}
    explicit TestTcpPrinter(Options o) : m_o(o) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (m_o.receiveBuffer > 0)
            ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &m_o.receiveBuffer, sizeof m_o.receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 8);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~TestTcpPrinter() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }

    int port() const { return m_port; }
    QString device() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(m_port); }

    // The bytes of each connection that ended, waiting at most timeoutMs for count of them.
    std::vector<QByteArray> received(size_t count, int timeoutMs = 5000) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return m_done.size() >= count; });
        return m_done;
    }

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

private:
    void finish(int& fd, QByteArray& bytes, bool reset) {
        if (reset) {
            const linger l{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        ::close(fd);
        fd = -1;
        std::lock_guard lock(m_mutex);
        m_done.push_back(bytes);
        bytes.clear();
        m_changed.notify_all();
    }

    void serve() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(LifeSeconds);
        int client = -1;
        QByteArray bytes;
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            pollfd p{client >= 0 ? client : m_listen, POLLIN, 0};
            if (client >= 0 && !m_o.read)
                p.events = 0;
            if (::poll(&p, 1, 20) <= 0)
                continue;
            if (client < 0) {
                client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                continue;
            }
            char buf[4096];
            qsizetype want = m_o.pauseMs > 0 ? 1024 : sizeof buf;
            if (m_o.closeAfter >= 0)
                want = std::min<qsizetype>(want, m_o.closeAfter - bytes.size());
            const ssize_t n = ::recv(client, buf, size_t(std::max<qsizetype>(want, 1)), 0);
            if (n > 0)
                bytes.append(buf, n);
            if (n > 0 && m_o.pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(m_o.pauseMs));
            if (n <= 0)
                finish(client, bytes, false);
            else if (m_o.closeAfter >= 0 && bytes.size() >= m_o.closeAfter)
                finish(client, bytes, true);
        }
        if (client >= 0)
            finish(client, bytes, false);
    }

    Options m_o;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<QByteArray> m_done;
};

} // namespace postest
