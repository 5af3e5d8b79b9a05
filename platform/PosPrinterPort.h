#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace plat {

// What a POS printer call gives back. Success is 0; the rest say why a call did nothing.
enum class PosResult : int {
    Success = 0,
    NoService = 1,  // the logical name is unknown or its device is not one this layer can reach
    Closed = 2,     // the device is not open
    NotClaimed = 3, // the call needs the device claimed
    Disabled = 4,   // the call needs the device enabled
    Illegal = 5,    // the call does not fit the device's state or its arguments are wrong
    Offline = 6,    // the device is absent or refused the connection
    Timeout = 7,    // the device stayed busy or did not answer in time
    Failure = 8,    // a write failed: device gone, connection closed, paper out reported as an error
};

// How the bytes reach the printer: a device file, a raw TCP connection or a plain file. A port is
// created by open() and connected by claim(): the connection and an exclusive lock on the device, so
// two programs never interleave their slips. Errors carry the system's text.
class PosPort {
public:
    virtual ~PosPort() = default;
    // Opens the connection and takes the lock within timeoutMs.
    virtual PosResult connect(int timeoutMs, QString* error) = 0;
    virtual PosResult write(const QByteArray& bytes, QString* error) = 0;
    // Waits (bounded) until what was written has left for the device; false when it could not.
    virtual PosResult finish(QString* error) = 0;
    // Drops the lock and the connection.
    virtual void disconnect() = 0;
    // A plain file takes the text without printer commands.
    virtual bool plainText() const { return false; }

    // The port for a device text as the registry writes it: "/dev/usb/lp0", "tcp://host:port" or
    // "file:///path". ioTimeoutMs bounds the TCP connect and a stalled write. Nothing for any other text.
    static std::unique_ptr<PosPort> forDevice(const QString& device, int ioTimeoutMs);
};

} // namespace plat
