#pragma once

#include "PosPrinterPort.h"
#include "Registry.h"

#include <QString>

#include <memory>

namespace plat {

// The POS printer of the journal: a 40-column ESC/POS receipt printer, reached by its logical name.
// The calls follow the printer's life: open(name), claim(timeout), setDeviceEnabled(true),
// printNormal(station, text) as often as needed, setDeviceEnabled(false), release(), close(). Each call
// gives a PosResult and leaves the reason of a failure in errorText().
//
// Logical names are looked up in the registry file: section DeviceKeyPrefix + name, key "Device" =
// "/dev/usb/lp0" (a device file), "tcp://host:9100" (a raw TCP printer) or "file:///path" (a plain
// text file for a shop without a printer); key "Timeout" (milliseconds, default DefaultIoTimeoutMs)
// bounds the TCP connect and a write that stalls (nothing taken for that long), so an unreachable
// printer never hangs the program while a slow one may take a long slip at its own pace.
//
// printNormal text carries the escape sequences "\033|N", "\033|2C", "\033|cA" and "\033|fP"; they
// become the ESC/POS commands for normal print, double width, centring and feed-and-cut, and the text
// goes out as CP932. A file printer gets the text without commands.
class PosPrinter {
public:
    static constexpr const char* DeviceKeyPrefix =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\";
    static constexpr int DefaultIoTimeoutMs = 3000;
    static constexpr int ReceiptStation = 2;

    explicit PosPrinter(Registry registry) : m_registry(std::move(registry)) {}
    ~PosPrinter();
    PosPrinter(const PosPrinter&) = delete;
    PosPrinter& operator=(const PosPrinter&) = delete;

    // Finds the logical name's device. NoService for an unknown name or a device text no port takes;
    // Illegal when already open.
    PosResult open(const QString& logicalName);
    // Connects to the device and locks it for this program, waiting at most timeoutMs for a lock
    // another program holds: Timeout when it stays busy, Offline when the device is absent or refuses.
    PosResult claim(int timeoutMs);
    // Enabling initialises the printer (ESC @, Kanji mode, Shift_JIS codes); needs the claim.
    PosResult setDeviceEnabled(bool enabled);
    bool deviceEnabled() const { return m_enabled; }
    // Characters per line of the receipt station. An ESC/POS printer has no such setting (the text is
    // laid out for its 40 columns), so this only checks that the device is open.
    PosResult setRecLineChars(int chars);
    // Sends text to the station (only the receipt station exists). Needs the device enabled.
    PosResult printNormal(int station, const QString& text);
    // Waits (bounded) until the printer took everything, then drops the claim. The claim is dropped
    // even when that wait fails; the result tells whether the slip got through.
    PosResult release();
    // Releases when still claimed, then closes.
    PosResult close();

    bool isOpen() const { return m_port != nullptr; }
    bool claimed() const { return m_claimed; }
    QString device() const { return m_device; }
    QString errorText() const { return m_error; }

private:
    PosResult fail(PosResult r, const QString& text);

    Registry m_registry;
    std::unique_ptr<PosPort> m_port;
    QString m_device;
    QString m_error;
    bool m_claimed = false;
    bool m_enabled = false;
};

// A result as a short text for a log record ("0" for Success).
QString resultText(PosResult r);

} // namespace plat
