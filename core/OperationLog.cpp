#include "OperationLog.h"

#include "LittleEndian.h"

#include <platform/Cp932.h>
#include <platform/Paths.h>
#include <platform/RangeLock.h>

#include <QFile>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace core {

namespace oplog {

namespace {

QByteArray record(int size, const char* mark) {
    QByteArray r(size, '\0');
    r[0] = mark[0];
    r[1] = mark[1];
    r[size - 2] = '\r';
    r[size - 1] = '\n';
    return r;
}

void putText(QByteArray& r, int offset, const QString& text, int width) {
    le::putBytes(r, offset, plat::cp932::encodeCut(text, width), width);
}

} // namespace

int kindCode(int mode) {
    return mode >= 2 ? PurchaseKind : OrderKind;
}

QByteArray header(const QDateTime& created, const QString& shopCode) {
    QByteArray r = record(HeaderSize, "++");
    putText(r, 2, created.toString(u"yyyyMMddHHmm"_s), 12);
    const int shop = shopCode.toInt();
    putText(r, 14, u"%1"_s.arg(shop, 4, 10, QChar(u'0')), 4);
    r[31] = 'B';
    le::put16(r, 32, shop);
    return r;
}

QByteArray event(const QTime& at, const QString& title, const QString& detail1, const QString& detail2,
                 const QString& detail3, int station) {
    QByteArray r = record(EventSize, "**");
    putText(r, 2, at.toString(u"HHmm"_s), 4);
    putText(r, 6, title, 16);
    putText(r, 22, detail1, 8);
    putText(r, 30, detail2, 8);
    putText(r, 38, detail3, 22);
    putText(r, 60, u"%1"_s.arg(station, 2, 10, QChar(u'0')), 2);
    return r;
}

QByteArray slip(const Slip& s) {
    QByteArray r = record(SlipSize, "$$");
    le::put16(r, 2, s.serial);
    r[4] = static_cast<char>(s.kind);
    le::put16(r, 5, s.hour);
    le::put16(r, 7, s.minute);
    le::put16(r, 9, s.staffCode);
    putText(r, 11, s.supplierCode, 4);
    le::put16(r, 21, s.station);
    le::put32(r, 23, s.total);
    r[49] = static_cast<char>(s.lineCount);
    le::put32(r, 58, s.deliveryDate);
    putText(r, 88, s.slipNumber, 13);
    r[123] = 1;
    return r;
}

QByteArray line(const Line& l) {
    QByteArray r = record(LineSize, "##");
    le::put16(r, 2, l.serial);
    r[4] = static_cast<char>(l.kind);
    r[5] = static_cast<char>(l.flag);
    putText(r, 6, l.goodsCode, 12);
    putText(r, 18, l.secondCode, 13);
    le::put32(r, 32, l.price);
    le::put16(r, 36, l.quantity);
    le::put32(r, 38, l.amount);
    le::put32(r, 42, l.stock);
    le::put32(r, 46, l.unitCost);
    le::put32(r, 50, l.masterPrice);
    r[54] = 1;
    le::put16(r, 55, l.groupCode);
    return r;
}

RecordWalk walkRecords(const QByteArray& bytes) {
    RecordWalk w;
    const qsizetype n = bytes.size();
    const auto isMark = [](char c) { return c == '+' || c == '*' || c == '#' || c == '$'; };
    while (w.end + 2 <= n) {
        const char mark = bytes[w.end];
        const qsizetype size = (!isMark(mark) || bytes[w.end + 1] != mark) ? 0
                               : mark == '$'                               ? SlipSize
                                                                           : SlotSize;
        if (size == 0) {
            w.broken = true;
            return w;
        }
        if (w.end + size > n)
            return w; // the rest may still come
        if (bytes[w.end + size - 2] != '\r' || bytes[w.end + size - 1] != '\n') {
            w.broken = true;
            return w;
        }
        w.last = w.end;
        w.end += size;
    }
    w.broken = w.end < n && !isMark(bytes[w.end]);
    return w;
}

std::optional<SlipPlace> findSlip(const QByteArray& records, const QString& slipNumber) {
    const QByteArray number = plat::cp932::encode(slipNumber);
    for (qsizetype at = 0; at + SlotSize <= records.size();) {
        if (records.mid(at, 2) == "$$") {
            if (records.mid(at + 88, number.size()) == number) {
                const int lines = static_cast<unsigned char>(records.at(at + 49));
                const qsizetype end = at + SlipSize + qsizetype(lines) * LineSize;
                qsizetype l = at + SlipSize;
                while (l < std::min(end, records.size()) && records.mid(l, 2) == "##")
                    l += LineSize;
                const bool whole = l >= end && end <= records.size();
                return SlipPlace{at, whole, !whole && l >= records.size()};
            }
            at += SlipSize;
        } else {
            at += SlotSize;
        }
    }
    return std::nullopt;
}

bool containsSlip(const QByteArray& records, const QString& slipNumber) {
    const std::optional<SlipPlace> place = findSlip(records, slipNumber);
    return place && place->whole;
}

SecondCode logSecondCode(int logJanInput) {
    return secondCodeFor(logJanInput).value_or(SecondCode::Jan);
}

QString secondCodeField(int logJanInput) {
    return masterField(logSecondCode(logJanInput));
}

int priceLevel(int setting) {
    return (setting >= 1 && setting <= 10) ? setting : 3;
}

std::optional<int> lastLineSerial(const QByteArray& bytes, qint64 firstSlot) {
    const qint64 count = bytes.size() / SlotSize;
    for (qint64 k = count - 1; k >= 0; --k) {
        if (firstSlot + k == 0)
            break; // the header
        const int at = static_cast<int>(k * SlotSize);
        if (bytes[at] == '#' && bytes[at + 1] == '#')
            return le::getU16(bytes, at + 2);
    }
    return std::nullopt;
}

} // namespace oplog

namespace {
constexpr int PauseMs = 100;   // between two tries of opening the file
constexpr int LockTries = 200; // the lock is held for one write; 200 × 10 ms is plenty
constexpr int LockPauseMs = 10;
// The serial is read back from the end: first the last few slots, where a slip's last line record
// is unless events follow it, then pieces of ScanSlots.
constexpr qint64 FirstScanSlots = 16;
constexpr qint64 ScanSlots = 1024;
constexpr qint64 WalkPiece = 1024 * oplog::SlotSize; // records are walked forward in pieces of this size

QString lockedText() {
    return QString::fromLocal8Bit(std::strerror(EWOULDBLOCK));
}

// A log that a failed write left torn and that could not be cut back: the size before the write
// and the size the write left, by the file's resolved path. Kept for the program's run, so that
// every OperationLog of the program stops appending after the torn record.
struct TornTail {
    qint64 before = 0;
    qint64 end = 0;
};
QHash<QString, TornTail>& tornTails() {
    static QHash<QString, TornTail> tails;
    return tails;
}

// How far the log's whole records reached when last walked, by the file's resolved path, with the
// bytes of the record that ends there. The next walk goes on from there while the file still holds
// that record in that place (the log grows by appends, and cuts go back to record boundaries), so
// a day's log is read through once and not before every append; a file cut below that point, or
// changed there, is walked again from its header.
struct WalkedTo {
    qint64 end = 0;
    QByteArray last;
};
QHash<QString, WalkedTo>& walkedTo() {
    static QHash<QString, WalkedTo> walked;
    return walked;
}

QString systemText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The end of the last whole record of the log open in reader, which holds size bytes (at least a
// header's).
std::optional<qint64> wholeRecordsEnd(plat::PosixFile& reader, qint64 size, QString* err) {
    qint64 at = oplog::HeaderSize;
    QByteArray last;
    if (const auto it = walkedTo().constFind(reader.path()); it != walkedTo().constEnd() && it->end <= size) {
        QByteArray seen;
        if (reader.readAt(it->end - it->last.size(), it->last.size(), &seen) && seen == it->last) {
            at = it->end;
            last = it->last;
        }
    }
    while (at < size) {
        QByteArray piece;
        if (!reader.readAt(at, qMin(WalkPiece, size - at), &piece)) {
            *err = reader.errorText();
            return std::nullopt;
        }
        const oplog::RecordWalk w = oplog::walkRecords(piece);
        if (w.last >= 0)
            last = piece.mid(w.last, w.end - w.last);
        at += w.end;
        if (w.broken || w.end == 0)
            break; // junk, or the file ends inside a record: the rest is the tail
    }
    if (!last.isEmpty())
        walkedTo().insert(reader.path(), {at, last});
    return at;
}
} // namespace

QString OperationLog::cutBackText(qint64 size) {
    return u"\n書きかけの記録は取り除きました（ＬＯＧファイルは書き込み前の %1 バイトに戻してあります）"_s
        .arg(size);
}

QString OperationLog::tornText(const QString& why) {
    return u"\nＬＯＧファイルを書き込み前の大きさに戻せません：%1\n書きかけの記録のあとには何も書き込みません"_s
        .arg(why);
}

QString OperationLog::movedAsideText(qint64 bytes) {
    return u"末尾退避 %1ﾊﾞｲﾄ"_s.arg(bytes);
}

OperationLog::OperationLog(const Settings& settings, const plat::Clock& clock, plat::Prompt& prompt,
                           const QString& businessDay)
    : m_s(settings), m_clock(clock), m_prompt(prompt), m_day(businessDay),
      m_path(settings.inst.operationLog(businessDay, settings.shopCode)) {
    m_serial = fallbackSerial();
}

int OperationLog::fallbackSerial() const {
    const qint64 start = m_s.startBillNo;
    return start == 0 ? 1 : static_cast<int>(start);
}

void OperationLog::pause(int ms) const {
    if (m_sleep)
        m_sleep(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

// Exclusive lock of the whole file (to its end and beyond), so that one slip's records, or the
// header of a new file, go in without another station's records between them.
bool OperationLog::lockFile(plat::PosixFile& f, QString* err) {
    for (int i = 0; i < LockTries; ++i) {
        QString e;
        if (plat::RangeLock::tryLock(f.fd(), 0, 0, &e))
            return true;
        if (!e.isEmpty()) {
            *err = e;
            return false;
        }
        pause(LockPauseMs);
    }
    *err = lockedText();
    return false;
}

std::optional<int> OperationLog::readSerial(plat::PosixFile& f, QString* err, bool* readOk) {
    *readOk = true;
    const qint64 size = f.size();
    if (size < 0) {
        *readOk = false;
        *err = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    qint64 hi = size / oplog::SlotSize; // slots [1, hi) are records after the header
    for (qint64 piece = FirstScanSlots; hi > 1; piece = ScanSlots) {
        const qint64 lo = qMax<qint64>(1, hi - piece);
        QByteArray bytes;
        if (!f.readAt(lo * oplog::SlotSize, (hi - lo) * oplog::SlotSize, &bytes)) {
            *readOk = false;
            *err = f.errorText();
            return std::nullopt;
        }
        if (const auto s = oplog::lastLineSerial(bytes, lo))
            return s;
        hi = lo;
    }
    return std::nullopt;
}

void OperationLog::setSerial(std::optional<int> lastLineSerial) {
    m_serial = lastLineSerial ? *lastLineSerial + 1 : fallbackSerial();
    if (m_serial == 0)
        m_serial = 1;
}

bool OperationLog::putHeader(plat::PosixFile& f, bool created, QString* box) {
    if (f.append(oplog::header(m_clock.now(), m_s.shopCode)))
        return true;
    // A torn header is taken away (with the file this open made): the next open writes it anew.
    const QString why = f.errorText();
    QString e;
    const bool cutOk = cut(f, 0, &e);
    if (cutOk && created)
        QFile::remove(f.path());
    *box = createErrorText() + why + (cutOk ? QString() : tornText(e));
    return false;
}

int OperationLog::open(bool* ok) {
    const auto finish = [&](bool good, std::optional<int> lineSerial) {
        setSerial(lineSerial);
        if (ok)
            *ok = good;
        return m_serial;
    };

    plat::PosixFile f;
    QString err;
    // The file is opened as it is; only when that fails is it looked for, and made when missing.
    bool created = false;
    for (int t = 1; !f.open(m_path, plat::PosixFile::ReadWrite); ++t) {
        if (!plat::paths::exists(m_path)) {
            if (!f.open(m_path, plat::PosixFile::ReadWriteCreate)) {
                m_prompt.error(createErrorText() + f.errorText());
                return finish(false, std::nullopt);
            }
            created = true;
            break;
        }
        if (t >= OpenTries) {
            m_prompt.error(openErrorText() + f.errorText());
            return finish(false, std::nullopt);
        }
        pause(PauseMs);
    }
    if (created || f.size() == 0) {
        // A new day, or a file made empty: it gets its header. Another station may do the same at
        // the same moment; the lock and the size test give it exactly one header.
        if (!lockFile(f, &err)) {
            m_prompt.error(createErrorText() + err);
            return finish(false, std::nullopt);
        }
        if (f.size() == 0) {
            QString box;
            const bool put = putHeader(f, created, &box);
            f.close();
            if (!put)
                m_prompt.error(box);
            return finish(put, std::nullopt);
        }
    }
    bool readOk = true;
    const std::optional<int> last = readSerial(f, &err, &readOk);
    f.close();
    if (!readOk) {
        m_prompt.error(readErrorText() + err);
        append(oplog::event(m_clock.now().time(), u"ｴﾗｰ:ＬＯＧ"_s, {}, {}, u"読み込みエラー"_s, m_s.station),
               OpenTries, {}, false);
        return finish(false, std::nullopt);
    }
    return finish(true, last);
}

bool OperationLog::append(const QByteArray& records, int tries,
                          const std::function<bool(plat::PosixFile&)>& already, bool readsSerial) {
    QStringList boxes;
    const bool ok = appendLocked(records, tries, already, readsSerial, &boxes);
    for (const QString& box : boxes)
        m_prompt.error(box);
    return ok;
}

// One open for everything an append reads and writes: the file made when missing, the serial, the
// mended tail, the check of `already`, the records. The file is closed (and its lock released)
// when this returns.
bool OperationLog::appendLocked(const QByteArray& records, int tries,
                                const std::function<bool(plat::PosixFile&)>& already, bool readsSerial,
                                QStringList* boxes) {
    if (readsSerial)
        m_serial = fallbackSerial(); // until the file is read
    plat::PosixFile f;
    QString err;
    bool created = false;
    for (int t = 1;; ++t) {
        if (f.open(m_path, plat::PosixFile::ReadAppend)) {
            if (lockFile(f, &err))
                break;
            f.close();
            if (t >= tries) {
                *boxes << openErrorText() + err;
                return false;
            }
        } else if (!plat::paths::exists(m_path)) {
            // A new day: the file is made here, with its header below, as open() makes it.
            if (!f.open(m_path, plat::PosixFile::ReadAppendCreate)) {
                *boxes << createErrorText() + f.errorText();
                return false;
            }
            created = true;
            if (lockFile(f, &err))
                break;
            *boxes << createErrorText() + err;
            return false;
        } else if (t >= OpenTries) {
            *boxes << openErrorText() + f.errorText();
            return false;
        }
        pause(PauseMs);
    }
    // Another station may make the header at the same moment; the lock and the size test give the
    // file exactly one.
    if (f.size() == 0) {
        QString box;
        if (!putHeader(f, created, &box)) {
            *boxes << box;
            return false;
        }
    }
    // The serial as the file stands, read before the tail is mended as open() reads it.
    bool readOk = true;
    std::optional<int> last;
    if (readsSerial) {
        last = readSerial(f, &err, &readOk);
        if (!readOk)
            *boxes << readErrorText() + err;
        setSerial(readOk ? last : std::nullopt);
    }
    qint64 moved = 0;
    if (!mendTornTail(f, &err) || !mendTail(f, &moved, &err)) {
        *boxes << writeErrorText() + err;
        return false;
    }
    // A check that finds its records there already may still cut a torn copy of them off, so the
    // event of a moved tail goes in after it, on the boundary the records start from.
    const bool skip = already && already(f);
    const auto put = [&](const QByteArray& bytes) {
        if (appendWhole(f, bytes, &err))
            return true;
        *boxes << writeErrorText() + err;
        return false;
    };
    const QTime now = m_clock.now().time();
    if (moved > 0 && !put(oplog::event(now, u"ｴﾗｰ:ＬＯＧ"_s, {}, {}, movedAsideText(moved), m_s.station)))
        return false;
    if (!readOk && !put(oplog::event(now, u"ｴﾗｰ:ＬＯＧ"_s, {}, {}, u"読み込みエラー"_s, m_s.station)))
        return false;
    return skip || put(records);
}

bool OperationLog::appendWhole(plat::PosixFile& f, const QByteArray& bytes, QString* err) {
    const qint64 before = f.size();
    if (before < 0) {
        *err = systemText();
        return false;
    }
    if (f.append(bytes))
        return true;
    // Part of the bytes may be in the file: cut it back so no torn record stays there.
    const QString why = f.errorText();
    QString e;
    if (cut(f, before, &e)) {
        *err = why + cutBackText(before);
    } else {
        tornTails().insert(f.path(), {before, f.size()});
        *err = why + tornText(e);
    }
    return false;
}

bool OperationLog::cut(plat::PosixFile& f, qint64 length, QString* err) {
    const bool ok = m_truncate ? m_truncate(f, length) : f.truncate(length);
    if (!ok)
        *err = f.errorText().isEmpty() ? QString::fromLocal8Bit(std::strerror(EIO)) : f.errorText();
    return ok;
}

// Called under the file's lock before every append: a tail torn earlier in this run is cut off
// now; while it cannot be, nothing is appended after it.
bool OperationLog::mendTornTail(plat::PosixFile& f, QString* err) {
    const auto it = tornTails().constFind(f.path());
    if (it == tornTails().constEnd())
        return true;
    const TornTail torn = *it;
    const qint64 size = f.size();
    if (size == torn.before) {
        tornTails().remove(f.path());
        return true;
    }
    QString why;
    if (size != torn.end)
        why = u"書きかけの記録のあとに別の記録が書かれています"_s;
    else if (cut(f, torn.before, &why)) {
        tornTails().remove(f.path());
        return true;
    }
    *err =
        u"ＬＯＧファイルの %1 バイト目からの書きかけの記録を取り除けません：%2"_s.arg(torn.before).arg(why);
    return false;
}

bool OperationLog::mendTail(plat::PosixFile& f, qint64* moved, QString* err) {
    *moved = 0;
    qint64 size = f.size();
    if (size < 0) {
        *err = systemText();
        return false;
    }
    if (size > 0) {
        qint64 end = 0; // a file shorter than its header gets a new one
        if (size >= oplog::HeaderSize) {
            const std::optional<qint64> e = wholeRecordsEnd(f, size, err);
            if (!e)
                return false;
            end = *e;
        }
        if (end < size) {
            QByteArray tail;
            if (!f.readAt(end, size - end, &tail)) {
                *err = f.errorText();
                return false;
            }
            if (!moveAside(end, tail, err))
                return false;
            QString why;
            if (!cut(f, end, &why)) {
                *err =
                    u"ＬＯＧファイルの %1 バイト目からの %2 バイトは %3 に退避しましたが、ＬＯＧファイルから切り取れません：%4"_s
                        .arg(end)
                        .arg(size - end)
                        .arg(tailPath(), why);
                return false;
            }
            *moved = size - end;
            size = end;
        }
    }
    return size > 0 || appendWhole(f, oplog::header(m_clock.now(), m_s.shopCode), err);
}

// The side file's format is told with the class.
bool OperationLog::moveAside(qint64 offset, const QByteArray& bytes, QString* err) {
    const QString side = tailPath();
    const auto fail = [&](const QString& why) {
        *err =
            u"ＬＯＧファイルの %1 バイト目からの記録になっていない %2 バイトを %3 に退避できません：%4\nＬＯＧファイルには何も書き込みません"_s
                .arg(offset)
                .arg(bytes.size())
                .arg(side, why);
        return false;
    };
    const bool existed = plat::paths::exists(side);
    plat::PosixFile t;
    if (!t.open(side, plat::PosixFile::ReadWriteCreate))
        return fail(t.errorText());
    const qint64 before = t.size();
    if (before < 0)
        return fail(systemText());
    QByteArray entry;
    if (before > 0) {
        QByteArray lastByte;
        if (!t.readAt(before - 1, 1, &lastByte))
            return fail(t.errorText());
        if (lastByte != "\n")
            entry += '\n'; // after a line a failed write cut short
    }
    entry += QByteArray::number(offset) + ' ' + QByteArray::number(bytes.size()) + ' ' +
             m_clock.now().toString(Qt::ISODate).toLatin1() + ' ' + bytes.toHex() + '\n';
    if (!t.append(entry) || !t.sync() || (!existed && !t.syncFolder())) {
        const QString why = t.errorText();
        t.truncate(before); // the bytes stay in the log, so the entry need not stay
        return fail(why);
    }
    return true;
}

bool OperationLog::writeEvent(const QString& title, const QString& detail1, const QString& detail2,
                              const QString& detail3) {
    return append(oplog::event(m_clock.now().time(), title, detail1, detail2, detail3, m_s.station),
                  OpenTries);
}

bool OperationLog::writeSlip(const oplog::Slip& slip, const QList<oplog::Line>& lines) {
    return writeSlipRecords(slip, lines, {});
}

bool OperationLog::writeSlipRecords(const oplog::Slip& slip, const QList<oplog::Line>& lines,
                                    const std::function<bool(plat::PosixFile&)>& already) {
    QByteArray bytes = oplog::slip(slip);
    bytes.reserve(oplog::SlipSize + oplog::LineSize * lines.size());
    for (const oplog::Line& l : lines)
        bytes += oplog::line(l);
    bool skipped = false;
    const auto check = [&](plat::PosixFile& f) { return skipped = already && already(f); };
    if (!append(bytes, 1, check))
        return false;
    if (!skipped && !lines.isEmpty())
        m_serial = static_cast<quint16>(lines.last().serial) + 1;
    return true;
}

bool OperationLog::writeSlipOnce(const oplog::Slip& slip, const QList<oplog::Line>& lines, qint64 from) {
    QString failed; // told once the file's lock is released
    const auto already = [&](plat::PosixFile& f) {
        const qint64 size = f.size();
        QByteArray tail;
        if (from < 0 || size < from || !f.readAt(from, size - from, &tail))
            return false;
        const std::optional<oplog::SlipPlace> place = oplog::findSlip(tail, slip.slipNumber);
        if (!place)
            return false;
        if (place->whole)
            return true;
        // Torn with records of others after it: it stays, and the slip goes in whole after them.
        if (!place->tornAtEnd)
            return false;
        const qint64 start = from + place->at;
        QString why;
        if (!cut(f, start, &why)) {
            failed = writeErrorText() + why;
            return true;
        }
        return false;
    };
    const bool written = writeSlipRecords(slip, lines, already);
    if (!failed.isEmpty())
        m_prompt.error(failed);
    return written && failed.isEmpty();
}

bool OperationLog::containsSlip(const QString& slipNumber, qint64 from) const {
    QFile file(plat::paths::resolve(m_path));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return false;
    return oplog::containsSlip(file.readAll(), slipNumber);
}

qint64 OperationLog::size() const {
    plat::PosixFile reader;
    if (!reader.open(m_path, plat::PosixFile::ReadOnly))
        return 0;
    const qint64 size = reader.size();
    if (size < oplog::HeaderSize)
        return 0;
    QString err;
    return wholeRecordsEnd(reader, size, &err).value_or(oplog::HeaderSize);
}

QString OperationLog::tailPath() const {
    return plat::paths::resolve(m_path) + u".tail"_s;
}

void applyPurchaseRegistrationDay(const Database& db, const Settings& settings, const QString& businessDay,
                                  const QStringList& goodsCodes) {
    if (!settings.on(settings.dounyubiSiireChg) || goodsCodes.isEmpty())
        return;
    const QDate day = QDate::fromString(businessDay, u"yyyyMMdd"_s);
    QStringList codes = goodsCodes;
    codes.removeDuplicates();
    constexpr int Chunk = 100; // bound parameters per statement
    for (int from = 0; from < codes.size(); from += Chunk) {
        const int n = qMin<int>(Chunk, codes.size() - from);
        QStringList marks;
        std::vector<std::pair<QString, QVariant>> params{{u":Day"_s, day}};
        for (int i = 0; i < n; ++i) {
            marks << u":C%1"_s.arg(i);
            params.emplace_back(marks.last(), codes[from + i]);
        }
        db.exec(u"UPDATE GoodsMst SET 登録日 = :Day WHERE 商品コード IN (%1)"_s.arg(marks.join(u", "_s)),
                params);
    }
}

} // namespace core
