#pragma once

#include "Database.h"
#include "SecondCode.h"
#include "Settings.h"

#include <platform/Clock.h>
#include <platform/PosixFile.h>
#include <platform/Prompt.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace core {

// The records of the day's operation log, built as bytes: fixed lengths, little-endian integers,
// CP932 texts cut to their field at a character boundary and padded with 0, CR LF at the end.
namespace oplog {

inline constexpr int HeaderSize = 64; // "++"
inline constexpr int EventSize = 64;  // "**"
inline constexpr int SlipSize = 128;  // "$$"
inline constexpr int LineSize = 64;   // "##"
inline constexpr int SlotSize = 64;   // every record is one or two slots of this size

// Kind byte of slip and line records: 25 for orders and order corrections, 2 for purchases and
// purchase returns. mode is the order entry window's mode 0..3.
inline constexpr int OrderKind = 25;
inline constexpr int PurchaseKind = 2;
int kindCode(int mode);
// Flag byte of a line record that takes goods back: a purchase return line, an order correction
// line marked "減" or "取消".
inline constexpr int TakenBackFlag = 3;

QByteArray header(const QDateTime& created, const QString& shopCode);
QByteArray event(const QTime& at, const QString& title, const QString& detail1, const QString& detail2,
                 const QString& detail3, int station);

struct Slip {
    int serial = 0;
    int kind = OrderKind;
    int hour = 0;
    int minute = 0;
    qint64 staffCode = 0;
    QString supplierCode; // text, four bytes
    int station = 1;
    qint64 total = 0;        // slip total amount
    int lineCount = 0;       // the line records that follow
    qint64 deliveryDate = 0; // yyyymmdd as a number while the delivery date is shown, else 0
    QString slipNumber;      // 発注番号, 13 characters
};
QByteArray slip(const Slip& s);

struct Line {
    int serial = 0;
    int kind = OrderKind;
    int flag = 0;        // TakenBackFlag or 0
    QString goodsCode;   // 12 bytes
    QString secondCode;  // 13 bytes, chosen by LogJanInput (secondCodeField)
    qint64 price = 0;    // negative for a purchase return
    qint64 quantity = 0; // negative for a purchase return; quantity − outstanding for a correction
    qint64 amount = 0;
    qint64 stock = 0;       // stock after the posting
    qint64 unitCost = 0;    // stock cost per unit after the posting
    qint64 masterPrice = 0; // 金額N chosen by priceLevel()
    qint64 groupCode = 0;   // chosen by LogSubGUse
};
QByteArray line(const Line& l);

// The line record's second code: LogJanInput as every second-code setting, anything outside 0..3
// ＪＡＮ.
SecondCode logSecondCode(int logJanInput);
// Its GoodsMst field.
QString secondCodeField(int logJanInput);
// N of the master price 金額N for OrderPrice / ShiirePrice: 1, 2 and 4..10 as they are; 0, 3 and
// anything else 3.
int priceLevel(int setting);

// The serial carried by the last "##" slot of a log image (slots of 64 bytes after the header), or
// nothing when there is none. Used on the tail of a log too: firstSlot is the slot index of the
// first byte of bytes.
std::optional<int> lastLineSerial(const QByteArray& bytes, qint64 firstSlot = 0);

// How far whole records reach in bytes that begin at a record boundary. A record is whole when it
// begins with "++", "**" or "##" (64 bytes) or "$$" (128 bytes) and its last two bytes are CR LF; a
// "$$" whose "##" records are not all there yet is whole (the POS product writes them later, in
// writes of their own). The walk stops at the first record that is not whole.
struct RecordWalk {
    qsizetype end = 0;   // where the whole records end
    qsizetype last = -1; // where the last whole record begins; -1 when there is none
    bool broken = false; // the bytes at end can never be a whole record (else they are too few)
};
RecordWalk walkRecords(const QByteArray& bytes);

// Where records (whole records from a record boundary) hold the "$$" record of slipNumber: its
// offset, and whether all the "##" records its line count names follow it (a program killed in
// the middle of its write leaves the slip torn at the end of the file). Empty when absent.
struct SlipPlace {
    qsizetype at = 0;
    bool whole = false;
    bool tornAtEnd = false; // not whole, and the records end inside the slip's own
};
std::optional<SlipPlace> findSlip(const QByteArray& records, const QString& slipNumber);
// Whether records hold the slip whole.
bool containsSlip(const QByteArray& records, const QString& slipNumber);

} // namespace oplog

// The day's operation log file, shared with the POS product and the other stations: opened or
// created before every event and slip, appended under an exclusive lock of the file, one write()
// per event or slip. The serial is read again under that lock, through the descriptor the records
// go in by, so every append leaves serial() as the file stands. A write that fails part way (a
// full disk) is cut back to the size before it, so no torn record stays in the file; when even
// that fails, this program appends nothing more to the file until the cut succeeds. Failures go
// out through the prompt with the log's error texts, once the file's lock is released (no box
// stands while other stations wait on it), and are never thrown.
//
// Every record goes in on a record boundary, where readers walking 64-byte slots find it: an empty
// file gets its "++" header first, and bytes after the last whole record (a record another program
// cut short, or junk) are moved to the side file tailPath() and cut off, and an event
// "ｴﾗｰ:ＬＯＧ" / "" / "" / movedAsideText() says so. When they cannot be moved aside, nothing is
// appended. The side file is only ever appended to; each entry is one line of ASCII text:
//
//     <offset> <length> <yyyy-MM-ddTHH:mm:ss> <the bytes in hex>\n
//
// offset: where the bytes began in the log; length: how many there were; then the time they were
// moved. A line cut short by a failed write is the last one or is followed by a new line.
class OperationLog {
public:
    static constexpr int OpenTries = 10;

    // settings, clock and prompt must outlive this object; businessDay (yyyymmdd) names the file.
    OperationLog(const Settings& settings, const plat::Clock& clock, plat::Prompt& prompt,
                 const QString& businessDay);

    QString path() const { return m_path; }
    QString businessDay() const { return m_day; }

    // Opens or creates the day's file ("++" header on a new file) and reads the log serial: the
    // serial of the last line record + 1, else StartBillNo, and 1 for 0. Failures are reported; the
    // serial then falls back to StartBillNo (1 for 0). *ok tells whether the file was read.
    int open(bool* ok = nullptr);
    // The serial as last read: by open(), or under the lock of the last append (after a slip, the
    // serial after its last line).
    int serial() const { return m_serial; }

    // Appends one "**" record (up to 10 tries to open the file; a missing file is made with its
    // header, as open() makes it). False when it was dropped.
    bool writeEvent(const QString& title, const QString& detail1 = {}, const QString& detail2 = {},
                    const QString& detail3 = {});
    // Appends one slip: its "$$" record and its "##" records in one write (one try of the lock).
    bool writeSlip(const oplog::Slip& slip, const QList<oplog::Line>& lines);

    // writeSlip() unless the file holds the slip whole at or after byte `from` (a record
    // boundary), decided under the file's lock, so that a slip's records are never appended twice.
    // A copy of the slip torn at the end of the file (a program killed in its write) is cut off
    // first. True when the slip is in the file whole.
    bool writeSlipOnce(const oplog::Slip& slip, const QList<oplog::Line>& lines, qint64 from);
    // Whether the file holds, at or after byte `from` (a record boundary), the slip whole. False
    // when the file cannot be read.
    bool containsSlip(const QString& slipNumber, qint64 from = 0) const;
    // Where the next records will go: the end of the file's last whole record (the bytes after it
    // are moved aside before the next append); 0 when there is no file or it is shorter than its
    // header, the header's end when the file cannot be read.
    qint64 size() const;
    // The side file that takes the bytes moved off the end of the log: its path + ".tail".
    QString tailPath() const;

    // Pause between tries (milliseconds); tests replace it.
    void setSleep(std::function<void(int ms)> sleep) { m_sleep = std::move(sleep); }
    // Cuts the file back after a failed write (PosixFile::truncate unless replaced); tests
    // replace it to see a cut that fails.
    using Truncate = std::function<bool(plat::PosixFile& f, qint64 length)>;
    void setTruncate(Truncate truncate) { m_truncate = std::move(truncate); }

    static QString openErrorText() { return QStringLiteral("ＬＯＧファイルオープンエラー！\n"); }
    static QString createErrorText() { return QStringLiteral("ＬＯＧファイル作成エラー！\n"); }
    static QString readErrorText() { return QStringLiteral("ＬＯＧファイルリードエラー！\n"); }
    static QString writeErrorText() { return QStringLiteral("ＬＯＧファイル書き込みエラー！\n"); }
    // Added to the write error once the part written is gone again.
    static QString cutBackText(qint64 size);
    // Added when it could not be cut back: nothing more goes into the file from this program.
    static QString tornText(const QString& why);
    // Detail 3 of the event that tells of bytes moved aside (22 bytes up to 999,999,999).
    static QString movedAsideText(qint64 bytes);

private:
    int fallbackSerial() const;
    bool lockFile(plat::PosixFile& f, QString* err);
    std::optional<int> readSerial(plat::PosixFile& f, QString* err, bool* readOk);
    void setSerial(std::optional<int> lastLineSerial);
    // The header of an empty file, under its lock; a torn one is cut off again (and a file this
    // program made for it removed). *box: the error's text.
    bool putHeader(plat::PosixFile& f, bool created, QString* box);
    // The slip's records in one append, the serial moved on past its lines once they are written.
    bool writeSlipRecords(const oplog::Slip& slip, const QList<oplog::Line>& lines,
                          const std::function<bool(plat::PosixFile&)>& already);
    // With `already`: called under the lock before the write; true when the records need not be
    // written (the append then succeeds without writing), false on to the write. readsSerial: the
    // serial is read under the lock first (every append but open()'s own event of a failed read).
    // The file is open for reading too: `already` reads through it.
    bool append(const QByteArray& records, int tries,
                const std::function<bool(plat::PosixFile&)>& already = {}, bool readsSerial = true);
    bool appendLocked(const QByteArray& records, int tries,
                      const std::function<bool(plat::PosixFile&)>& already, bool readsSerial,
                      QStringList* boxes);
    bool cut(plat::PosixFile& f, qint64 length, QString* err);
    // Appends bytes; a part left by a failed write is cut off again. *err: what follows the write
    // error text.
    bool appendWhole(plat::PosixFile& f, const QByteArray& bytes, QString* err);
    bool mendTornTail(plat::PosixFile& f, QString* err);
    // Under the lock, before every append: a file shorter than its header gets a new one; the bytes
    // after the last whole record go to the side file and off the log. *moved: how many.
    bool mendTail(plat::PosixFile& f, qint64* moved, QString* err);
    bool moveAside(qint64 offset, const QByteArray& bytes, QString* err);
    void pause(int ms) const;

    const Settings& m_s;
    const plat::Clock& m_clock;
    plat::Prompt& m_prompt;
    QString m_day;
    QString m_path;
    int m_serial = 1;
    std::function<void(int)> m_sleep;
    Truncate m_truncate;
};

// With DounyubiSiireChg "YES", a purchase sets GoodsMst 登録日 of its goods to the business day
// (yyyymmdd). Runs on the caller's connection, in the caller's transaction if one is open. Throws
// DbError.
void applyPurchaseRegistrationDay(const Database& db, const Settings& settings, const QString& businessDay,
                                  const QStringList& goodsCodes);

} // namespace core
