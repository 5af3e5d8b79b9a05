#pragma once

#include <procura/Journal.h>

#include <support/StoreFixture.h>

#include <core/OperationLog.h>
#include <platform/Cp932.h>
#include <platform/PosPrinter.h>
#include <platform/PosPrinterEscapes.h>

#include <QString>

#include <ostream>
#include <vector>

// QString in readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace journaltest {

// An event record of the operation log, its texts without the padding.
struct Event {
    QString title, detail1, detail2, detail3;
    bool operator==(const Event&) const = default;
};

inline QString field(const QByteArray& record, int at, int size) {
    QByteArray b = record.mid(at, size);
    while (b.endsWith('\0'))
        b.chop(1);
    return plat::cp932::decode(b);
}

// The "**" records of a log file.
inline std::vector<Event> events(const QString& logPath) {
    std::vector<Event> out;
    const QByteArray bytes = storetest::fileBytes(logPath);
    for (qsizetype at = core::oplog::HeaderSize; at + core::oplog::SlotSize <= bytes.size();
         at += core::oplog::SlotSize) {
        const QByteArray r = bytes.mid(at, core::oplog::EventSize);
        if (r.startsWith("**"))
            out.push_back({field(r, 6, 16), field(r, 22, 8), field(r, 30, 8), field(r, 38, 22)});
    }
    return out;
}

// Names the journal printer JOURNAL in the fixture's registry, at device, and switches printing on
// with the given copies of order mode.
inline void setUpJournal(storetest::StoreFixture& f, const QString& device, int orderCopies,
                         const QString& name = QStringLiteral("JOURNAL")) {
    f.setIni(f.registryPath(), QString::fromLatin1(plat::PosPrinter::DeviceKeyPrefix) + name,
             QStringLiteral("Device"), device);
    f.setVmpos(QStringLiteral("KIHON"), QStringLiteral("JOURNALUSE"), QStringLiteral("yes"));
    f.setVmpos(QStringLiteral("KIHON"), QStringLiteral("JOURNALNAME"), name);
    f.setProcura(QStringLiteral("KIHON"), QStringLiteral("OrderPrnNUM"), QString::number(orderCopies));
}

// The bytes a printer receives for one copy of lines: initialise, the blocks as ESC/POS, the cut.
inline QByteArray copyBytes(const QStringList& lines) {
    QByteArray out = plat::escpos::initialize();
    for (const QString& block : procura::journalBlocks(lines))
        out += plat::escpos::translate(block, nullptr);
    out += plat::escpos::translate(QStringLiteral("\033|fP"), nullptr);
    return out;
}

} // namespace journaltest
