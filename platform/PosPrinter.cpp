/*
 * Takes a printer through the stages open, claimed and enabled, held in m_port, m_claimed and
 * m_enabled, and checks them before the port is touched. open() only looks up the device and
 * creates the port; claim() is the call that connects it. printNormal() has escpos turn the text
 * into bytes and hands them to the port. Failures pass through fail(), except that close() on a
 * closed printer just gives Closed.
 */
#include "PosPrinter.h"

#include "PosPrinterEscapes.h"

namespace plat {

PosPrinter::~PosPrinter() {
    close();
}

// Successful calls leave m_error alone, so after a Success it may still hold an older reason; only
// open() clears it.
PosResult PosPrinter::fail(PosResult r, const QString& text) {
    m_error = text;
    return r;
}

PosResult PosPrinter::open(const QString& logicalName) {
    if (m_port)
        return fail(PosResult::Illegal, QStringLiteral("プリンタは既に開かれています"));
    m_error.clear();
    const QString section = QString::fromLatin1(DeviceKeyPrefix) + logicalName;
    const QString device = m_registry.value(section, QStringLiteral("Device")).trimmed();
    if (logicalName.trimmed().isEmpty() || device.isEmpty())
        return fail(PosResult::NoService,
                    QStringLiteral("プリンタ「%1」が登録されていません").arg(logicalName));
    bool ok = false;
    int timeout = m_registry.value(section, QStringLiteral("Timeout")).toInt(&ok);
    // A missing, non-numeric, zero or negative Timeout ends up as 3000 ms.
    if (!ok || timeout <= 0)
        timeout = DefaultIoTimeoutMs;
    m_port = PosPort::forDevice(device, timeout);
    if (!m_port)
        return fail(PosResult::NoService,
                    QStringLiteral("プリンタ「%1」の接続先が正しくありません: %2").arg(logicalName, device));
    m_device = device;
    return PosResult::Success;
}

PosResult PosPrinter::claim(int timeoutMs) {
    if (!m_port)
        return fail(PosResult::Closed, QStringLiteral("プリンタが開かれていません"));
    // A repeated claim succeeds at once, without connecting again.
    if (m_claimed)
        return PosResult::Success;
    QString error;
    const PosResult r = m_port->connect(timeoutMs, &error);
    if (r != PosResult::Success)
        return fail(r, error);
    m_claimed = true;
    return PosResult::Success;
}

PosResult PosPrinter::setDeviceEnabled(bool enabled) {
    if (!m_port)
        return fail(PosResult::Closed, QStringLiteral("プリンタが開かれていません"));
    if (!m_claimed)
        return fail(PosResult::NotClaimed, QStringLiteral("プリンタが確保されていません"));
    // Only the step from disabled to enabled sends the initialisation. If that write fails,
    // m_enabled stays false and enabling can be tried again.
    if (enabled && !m_enabled && !m_port->plainText()) {
        QString error;
        const PosResult r = m_port->write(escpos::initialize(), &error);
        if (r != PosResult::Success)
            return fail(r, error);
    }
    m_enabled = enabled;
    return PosResult::Success;
}

PosResult PosPrinter::setRecLineChars(int chars) {
    if (!m_port)
        return fail(PosResult::Closed, QStringLiteral("プリンタが開かれていません"));
    if (chars <= 0)
        return fail(PosResult::Illegal, QStringLiteral("1行の文字数が正しくありません"));
    return PosResult::Success;
}

PosResult PosPrinter::printNormal(int station, const QString& text) {
    if (!m_port)
        return fail(PosResult::Closed, QStringLiteral("プリンタが開かれていません"));
    if (!m_claimed)
        return fail(PosResult::NotClaimed, QStringLiteral("プリンタが確保されていません"));
    if (!m_enabled)
        return fail(PosResult::Disabled, QStringLiteral("プリンタが使用可能になっていません"));
    if (station != ReceiptStation)
        return fail(PosResult::Illegal, QStringLiteral("印字部 %1 はありません").arg(station));
    bool ok = true;
    // The whole text is converted before anything is written, so an unknown sequence at its end
    // keeps the lines before it from printing too.
    const QByteArray bytes =
        m_port->plainText() ? escpos::plainText(text, &ok) : escpos::translate(text, &ok);
    if (!ok)
        return fail(PosResult::Illegal, QStringLiteral("印字データに不明な制御コードがあります"));
    QString error;
    const PosResult r = m_port->write(bytes, &error);
    if (r != PosResult::Success)
        return fail(r, error);
    return PosResult::Success;
}

PosResult PosPrinter::release() {
    if (!m_port)
        return fail(PosResult::Closed, QStringLiteral("プリンタが開かれていません"));
    if (!m_claimed)
        return fail(PosResult::NotClaimed, QStringLiteral("プリンタが確保されていません"));
    QString error;
    // finish() has to come before disconnect(), as it asks the open connection about its unsent
    // bytes. m_enabled falls with the claim, so the next claim needs enabling again, which sends
    // the initialisation anew.
    const PosResult r = m_port->finish(&error);
    m_port->disconnect();
    m_claimed = false;
    m_enabled = false;
    if (r != PosResult::Success)
        return fail(r, error);
    return PosResult::Success;
}

PosResult PosPrinter::close() {
    if (!m_port)
        return PosResult::Closed;
    // The result of release() is dropped here; a slip that did not get through shows only in
    // errorText().
    if (m_claimed)
        release();
    m_port.reset();
    m_device.clear();
    return PosResult::Success;
}

QString resultText(PosResult r) {
    return QString::number(int(r));
}

} // namespace plat
