#include <platform/Cp932.h>
#include <platform/PosPrinter.h>
#include <platform/PosPrinterEscapes.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "PosPrinterTestPrinter.h"

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace plat;
using postest::TestTcpPrinter;

namespace {

const QByteArray Init("\x1b@\x1c&\x1c\x43\x01", 7);
const QByteArray Normal("\x1b!\x00\x1c!\x00\x1b\x61\x00", 9);
const QByteArray Double("\x1b!\x20\x1c!\x04", 6);
const QByteArray Centre("\x1b\x61\x01", 3);
const QByteArray Cut("\x1dV\x41\x00", 4);

// A registry file naming one printer JOURNAL with the given device (and I/O timeout).
class PrinterRegistry {
public:
    explicit PrinterRegistry(const QString& device, int timeoutMs = 0) {
        QByteArray text = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\JOURNAL]\r\n"
                          "Device=" +
                          device.toUtf8() + "\r\n";
        if (timeoutMs > 0)
            text += "Timeout=" + QByteArray::number(timeoutMs) + "\r\n";
        QFile f(m_dir.filePath(QStringLiteral("registry.ini")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        registry = Registry::fromFile(f.fileName());
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    Registry registry;

private:
    QTemporaryDir m_dir;
};

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One slip as the journal sends it: open, claim, enable, one block, the cut, release, close.
void printSlip(PosPrinter& p, const QString& block) {
    ASSERT_EQ(p.open(QStringLiteral("JOURNAL")), PosResult::Success) << p.errorText().toStdString();
    ASSERT_EQ(p.claim(5000), PosResult::Success) << p.errorText().toStdString();
    ASSERT_EQ(p.setDeviceEnabled(true), PosResult::Success);
    EXPECT_EQ(p.setRecLineChars(45), PosResult::Success);
    EXPECT_EQ(p.printNormal(PosPrinter::ReceiptStation, block), PosResult::Success);
    EXPECT_EQ(p.printNormal(PosPrinter::ReceiptStation, QStringLiteral("\033|fP")), PosResult::Success);
    EXPECT_EQ(p.setDeviceEnabled(false), PosResult::Success);
    EXPECT_EQ(p.release(), PosResult::Success) << p.errorText().toStdString();
    EXPECT_EQ(p.close(), PosResult::Success);
}

} // namespace

TEST(PosPrinterEscapes, TranslatesTheFourSequencesAndSendsCp932) {
    struct Case {
        const char* text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"\033|N ", Normal + " "},
        {"\033|cA\033|2C＊＊　発注　＊＊",
         Centre + Double + cp932::encode(QStringLiteral("＊＊　発注　＊＊"))},
        {"\033|cA(発注番号：2008050100012)\033|N",
         Centre + cp932::encode(QStringLiteral("(発注番号：2008050100012)")) + Normal},
        {"\033|fP", Cut},
        {"ｲﾝｽﾄｱｺｰﾄﾞ～\r\n", cp932::encode(QStringLiteral("ｲﾝｽﾄｱｺｰﾄﾞ～\r\n"))},
        {"", QByteArray()},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(escpos::translate(QString::fromUtf8(c.text), &ok), c.bytes) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
    EXPECT_EQ(cp932::encode(QStringLiteral("～")), QByteArray("\x81\x60"));
}

TEST(PosPrinterEscapes, PlainTextDropsTheCommandsAndUnknownSequencesFail) {
    bool ok = false;
    EXPECT_EQ(escpos::plainText(QStringLiteral("\033|cA\033|2C＊仕入＊\r\n\033|fP"), &ok),
              cp932::encode(QStringLiteral("＊仕入＊\r\n")));
    EXPECT_TRUE(ok);
    for (const char* bad : {"\033|bC bold", "abc\033|", "\033|2"}) {
        escpos::translate(QString::fromUtf8(bad), &ok);
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(PosPrinter, UnknownNamesAndDeviceTextsAreNoService) {
    PrinterRegistry reg(QStringLiteral("tcp://127.0.0.1:9100"));
    PosPrinter p(reg.registry);
    EXPECT_EQ(p.open(QStringLiteral("OTHER")), PosResult::NoService);
    EXPECT_EQ(p.open(QString()), PosResult::NoService);
    EXPECT_FALSE(p.isOpen());
    for (const char* device : {"lp0", "tcp://127.0.0.1", "tcp://127.0.0.1:0", "tcp://:9100", "tcp://h:70000",
                               "file://relative/x", "http://127.0.0.1:9100"}) {
        PrinterRegistry bad(QString::fromUtf8(device));
        PosPrinter q(bad.registry);
        EXPECT_EQ(q.open(QStringLiteral("JOURNAL")), PosResult::NoService) << device;
        EXPECT_FALSE(q.errorText().isEmpty());
    }
}

TEST(PosPrinter, CallsOutOfOrderAreRefused) {
    TestTcpPrinter printer;
    PrinterRegistry reg(printer.device());
    PosPrinter p(reg.registry);
    EXPECT_EQ(p.claim(100), PosResult::Closed);
    EXPECT_EQ(p.printNormal(2, QStringLiteral("x")), PosResult::Closed);
    ASSERT_EQ(p.open(QStringLiteral("JOURNAL")), PosResult::Success);
    EXPECT_EQ(p.open(QStringLiteral("JOURNAL")), PosResult::Illegal);
    EXPECT_EQ(p.setDeviceEnabled(true), PosResult::NotClaimed);
    EXPECT_EQ(p.printNormal(2, QStringLiteral("x")), PosResult::NotClaimed);
    EXPECT_EQ(p.release(), PosResult::NotClaimed);
    ASSERT_EQ(p.claim(1000), PosResult::Success);
    EXPECT_EQ(p.printNormal(2, QStringLiteral("x")), PosResult::Disabled);
    ASSERT_EQ(p.setDeviceEnabled(true), PosResult::Success);
    EXPECT_EQ(p.printNormal(1, QStringLiteral("x")), PosResult::Illegal);
    EXPECT_EQ(p.printNormal(2, QStringLiteral("\033|9Z")), PosResult::Illegal);
    EXPECT_EQ(p.setRecLineChars(0), PosResult::Illegal);
    EXPECT_EQ(p.close(), PosResult::Success);
    EXPECT_EQ(printer.received(1).at(0), Init);
}

TEST(PosPrinter, TcpPrinterReceivesTheEscPosBytes) {
    TestTcpPrinter printer;
    PrinterRegistry reg(printer.device());
    PosPrinter p(reg.registry);
    printSlip(p, QStringLiteral("\033|N \r\n\033|cA\033|2C＊＊　発注　＊＊\r\n\r\n"));
    const auto got = printer.received(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], Init + Normal + " \r\n" + Centre + Double +
                          cp932::encode(QStringLiteral("＊＊　発注　＊＊")) + "\r\n\r\n" + Cut);
}

TEST(PosPrinter, RefusedConnectionIsOfflineAtOnce) {
    PrinterRegistry reg(QStringLiteral("tcp://127.0.0.1:%1").arg(TestTcpPrinter::closedPort()));
    PosPrinter p(reg.registry);
    ASSERT_EQ(p.open(QStringLiteral("JOURNAL")), PosResult::Success);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(p.claim(5000), PosResult::Offline);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(p.claimed());
    EXPECT_FALSE(p.errorText().isEmpty());
    EXPECT_EQ(p.close(), PosResult::Success);
}

TEST(PosPrinter, PeerClosingMidSlipFailsTheSlip) {
    TestTcpPrinter printer({.closeAfter = 100, .read = true, .receiveBuffer = 2048});
    PrinterRegistry reg(printer.device(), 2000);
    PosPrinter p(reg.registry);
    ASSERT_EQ(p.open(QStringLiteral("JOURNAL")), PosResult::Success);
    ASSERT_EQ(p.claim(5000), PosResult::Success);
    ASSERT_EQ(p.setDeviceEnabled(true), PosResult::Success);
    QString block;
    for (int i = 0; i < 2000; ++i)
        block += QStringLiteral(" 4901234-567890-123  チョコレート　ミルク\r\n");
    PosResult r = p.printNormal(2, block);
    if (r == PosResult::Success)
        r = p.printNormal(2, QStringLiteral("\033|fP"));
    if (r == PosResult::Success)
        r = p.release();
    EXPECT_EQ(r, PosResult::Failure);
    EXPECT_FALSE(p.errorText().isEmpty());
    p.close();
    EXPECT_EQ(printer.received(1).at(0).size(), 100);
}

TEST(PosPrinter, StalledPrinterTimesOutWithinTheSetting) {
    TestTcpPrinter printer({.closeAfter = -1, .read = false, .receiveBuffer = 2048});
    PrinterRegistry reg(printer.device(), 300);
    PosPrinter p(reg.registry);
    ASSERT_EQ(p.open(QStringLiteral("JOURNAL")), PosResult::Success);
    ASSERT_EQ(p.claim(5000), PosResult::Success);
    ASSERT_EQ(p.setDeviceEnabled(true), PosResult::Success);
    const QString block(400000, u'x');
    const auto start = std::chrono::steady_clock::now();
    PosResult r = p.printNormal(2, block);
    if (r == PosResult::Success)
        r = p.release();
    EXPECT_EQ(r, PosResult::Timeout);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(PosPrinter, SlowPrinterTakesALongSlipBeyondTheTimeout) {
    TestTcpPrinter printer({.closeAfter = -1, .read = true, .receiveBuffer = 2048, .pauseMs = 10});
    PrinterRegistry reg(printer.device(), 400);
    PosPrinter p(reg.registry);
    const QString block(80000, u'x');
    const auto start = std::chrono::steady_clock::now();
    printSlip(p, block);
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_EQ(printer.received(1).at(0).size(), Init.size() + block.size() + Cut.size());
}

TEST(PosPrinter, SecondProgramWaitsForTheClaimAndTimesOut) {
    for (const bool tcp : {true, false}) {
        TestTcpPrinter printer;
        QTemporaryDir dir;
        const QString device =
            tcp ? printer.device() : QStringLiteral("file://") + dir.filePath(QStringLiteral("j.txt"));
        PrinterRegistry reg(device);
        PosPrinter first(reg.registry), second(reg.registry);
        ASSERT_EQ(first.open(QStringLiteral("JOURNAL")), PosResult::Success);
        ASSERT_EQ(second.open(QStringLiteral("JOURNAL")), PosResult::Success);
        ASSERT_EQ(first.claim(1000), PosResult::Success);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(second.claim(150), PosResult::Timeout) << device.toStdString();
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
        EXPECT_EQ(first.release(), PosResult::Success);
        EXPECT_EQ(second.claim(1000), PosResult::Success) << device.toStdString();
        EXPECT_EQ(second.close(), PosResult::Success);
    }
}

TEST(PosPrinter, FilePrinterAppendsThePlainText) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.txt"));
    PrinterRegistry reg(QStringLiteral("file://") + path);
    for (int copy = 0; copy < 2; ++copy) {
        PosPrinter p(reg.registry);
        printSlip(p, QStringLiteral("\033|cA\033|2C＊＊　仕入　＊＊\r\n 合計\r\n\r\n"));
    }
    const QByteArray one = cp932::encode(QStringLiteral("＊＊　仕入　＊＊\r\n 合計\r\n\r\n"));
    EXPECT_EQ(readFile(path), one + one);
}

TEST(PosPrinter, DeviceFileGetsTheCommandsAndAnAbsentDeviceIsOffline) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lp0"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    PrinterRegistry reg(path);
    PosPrinter p(reg.registry);
    printSlip(p, QStringLiteral("\033|N "));
    EXPECT_EQ(readFile(path), Init + Normal + " " + Cut);

    PrinterRegistry absent(dir.filePath(QStringLiteral("usb/lp9")));
    PosPrinter q(absent.registry);
    ASSERT_EQ(q.open(QStringLiteral("JOURNAL")), PosResult::Success);
    EXPECT_EQ(q.claim(100), PosResult::Offline);
    EXPECT_TRUE(q.errorText().contains(QStringLiteral("lp9")));
}
