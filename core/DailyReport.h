#pragma once

#include "DailyReportImage.h"
#include "OperationLog.h"
#include "Settings.h"

#include <platform/Clock.h>
#include <platform/PosixFile.h>
#include <platform/Prompt.h>
#include <platform/RangeLock.h>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace core {

// One posted line as the daily report takes it: the goods code, the line quantity as the grid
// shows it (positive for a return too) and the line amount with the sign the grid gives it.
struct ReportLine {
    QString goodsCode;
    qint64 quantity = 0;
    qint64 amount = 0;
};

// The bytes of a daily report image that one update changes: runs of changed bytes, each with what
// the image held before the update and what it holds after it.
struct ImageChange {
    qint64 offset = 0;
    QByteArray before;
    QByteArray after;
    bool operator==(const ImageChange&) const = default;
};
QList<ImageChange> imageChanges(const QByteArray& before, const QByteArray& after);
// The changes as text for the store (offset:before-hex:after-hex, runs joined by ';'), and back;
// a text that is not such a list gives nothing.
QString changesText(const QList<ImageChange>& changes);
std::optional<QList<ImageChange>> changesFromText(const QString& text);

// What an image shows of an update whose changes were recorded: every changed run as it was
// after the update (written), every run as it was before (not written), or a mix or other bytes
// (someone else changed those bytes since: it cannot be told).
enum class ChangeSeen { Written, NotWritten, Undecided };
ChangeSeen changeSeen(const QByteArray& image, const QList<ImageChange>& changes);

// The owner of an update, told while the update holds the file's lock, so that the update reaches
// the file exactly once whatever is killed where: settle() comes first, before anything is written,
// and settles the updates that a program begun under this lock and never ended (it died holding
// it); begin() records the changes durably before the image is written; end() records that the
// written image is on the disk. Each may throw DbError; nothing is written after a throw.
class ReportJournal {
public:
    virtual ~ReportJournal() = default;
    // The image as read under the lock. False: this update is already in the file (a program
    // that died after its write, settled now), and nothing is to be written.
    virtual bool settle(const QString& path, const QByteArray& image) = 0;
    virtual void begin(const QList<ImageChange>& changes) = 0;
    virtual void end() = 0;
};

// The daily report files of the business day: the shop's file (the register program's, never
// created here) and, in LAN mode, the station's own copy. Each update is one cycle of open, lock,
// read, change, write, unlock, close; failures are tried again, logged and then put to the user as
// a retry question. A file of the wrong size is never written.
class DailyReport {
public:
    // The region locked around a cycle, for every program and in every mode.
    static constexpr qint64 LockOffset = 1;
    static constexpr qint64 LockLength = DailyReportImage::Size;
    static constexpr int TriesPerRound = 5;

    // settings, clock, prompt and log must outlive this object. wait is the waiting procedure of the
    // lock (lockwait::make).
    DailyReport(const Settings& settings, const plat::Clock& clock, plat::Prompt& prompt, OperationLog& log,
                plat::LockWait wait);

    QString shopPath(const QString& businessDay) const;
    QString stationPath(const QString& businessDay) const;

    // At start: reads the file under its lock to see that it can be used; mayCreate makes a missing
    // file (65536 zero bytes, logged "日報作成"). False when it cannot be used (the user was told).
    bool prepare(const QString& path, bool mayCreate);
    // Start-up of the order entry program: the shop's file, then in LAN mode the station's copy.
    bool prepareAll(const QString& businessDay);

    // Adds one posted purchase or purchase return to one file. With a journal, the update is begun,
    // written and ended under the file's lock (ReportJournal); its DbError is passed on after the
    // lock is released.
    bool update(const QString& path, bool mayCreate, const QList<ReportLine>& lines, bool isReturn,
                ReportJournal* journal = nullptr);

    // The change itself, on an image: departments (or recycle records), day and hour totals. Lines
    // whose department cannot be recorded are returned with their reason, for the log.
    struct Skipped {
        QString goodsCode;
        QString reason; // "部門不正" (not three digits, or 000) or "部門満杯" (no free slot)
    };
    static QList<Skipped> apply(DailyReportImage& image, const QList<ReportLine>& lines, bool isReturn,
                                bool recycleUse, int hour);
    // The department of a goods code: its first three characters as a number; -1 when they are
    // not three digits or are "000" (code 0 marks a free slot of the code table).
    static int department(const QString& goodsCode);

    // Pause between two tries (milliseconds); tests replace it.
    void setSleep(std::function<void(int ms)> sleep) { m_sleep = std::move(sleep); }
    // Releases the file's region (RangeLock::unlock unless replaced); tests replace it to see a
    // failed release.
    using Unlock = std::function<bool(int fd, qint64 offset, qint64 length, QString* err)>;
    void setUnlock(Unlock unlock) { m_unlock = std::move(unlock); }
    // The last reason a cycle did not complete, for the caller's message.
    QString lastError() const { return m_error; }

    static QString wrongSizeText(const QString& path, qint64 size);

private:
    enum class Step { Open, Read, Write };
    bool cycle(const QString& path, bool mayCreate, const QList<ReportLine>* lines, bool isReturn,
               ReportJournal* journal);
    bool retry(Step step, const std::function<bool()>& attempt);
    void pause() const;

    const Settings& m_s;
    const plat::Clock& m_clock;
    plat::Prompt& m_prompt;
    OperationLog& m_log;
    plat::LockWait m_wait;
    std::function<void(int)> m_sleep;
    Unlock m_unlock;
    QString m_error;
};

} // namespace core
