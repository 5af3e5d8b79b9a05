#pragma once

#include "Settings.h"

#include <platform/Clock.h>
#include <platform/Prompt.h>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace core {

// The business day of a running program: settled once at start from the clock, the close hours and
// COMMON.INI's BusinessDay, held for the whole run (it names the slip numbers, the operation log and
// the daily report), and tested again before every update. The order entry program remembers a stop
// until it ends; the import program decides each re-check by itself.
class BusinessDay {
public:
    using FileExists = std::function<bool(const QString& path)>;
    using MessageLine = std::function<void(const QString& text)>;

    // The start refusal, also the re-check's text when the daily report is missing.
    static QString missingReportText();
    // The re-check's texts when the intermediate close or the day-change hour fell while running.
    static QString closePassedText();
    static QString dayChangedText();
    // Title of the import program's warning box.
    static QString importBoxTitle();

    // settings and clock must outlive this object. exists tests a daily report path; by default the
    // file system (names matched without regard to case).
    BusinessDay(const Settings& settings, const plat::Clock& clock, FileExists exists = {});

    // Settles the start time and the business day. False when the start is refused: the refusal
    // text is stopText() and the stop flag is set.
    bool start();

    QString day() const; // yyyymmdd; empty before start() settled one
    QDate date() const { return m_date; }
    QDateTime startTime() const { return m_start; }
    // The shop's daily report of the held day.
    QString dailyReportPath() const;

    // The sticky stop of the order entry program: set by a refused start, by a stopping re-check or
    // by the window itself (a start-up refusal of its own); never cleared.
    bool stopped() const { return m_stopped; }
    QString stopText() const { return m_stopText; }
    void stop(const QString& text);

    // Re-check of the order entry program before a posting. True: go on. False: the reason went to
    // the message line, and every later re-check stops too (showing the same reason again).
    bool recheckOrderEntry(const MessageLine& messageLine);
    // Re-check of the import program before a reflection: the reason goes to a warning box titled
    // "エラー"; nothing is remembered. A program started after the latest limit tests no file.
    bool recheckImport(plat::Prompt& prompt);

    // COMMON.INI's BusinessDay as last read (at start, then again by every re-check).
    QString businessDaySetting() const { return m_settingsDay; }

    // BusinessDay written yyyy/mm/dd (characters 1-4, 6-7, 9-10); an invalid date otherwise.
    static QDate parseBusinessDay(const QString& text);
    // Characters 1-4, 6-7 and 9-10 of a BusinessDay text: yyyymmdd when it is written yyyy/mm/dd,
    // taken as they stand (not checked).
    static QString businessDayDigits(const QString& text);
    // The day a moment belongs to by the day-change hour: the day before when the hour has not
    // come yet (dayLimitTime 0: no change hour, always the calendar day).
    static QDate dayByChangeHour(const QDateTime& now, int dayLimitTime);

private:
    struct Limit {
        QDateTime at;       // the latest limit at or before now
        bool today = false; // it is today's limit (not yesterday's)
    };
    bool koshin() const;
    Limit latestLimit(const QDateTime& now) const;
    QDate dayAfterStop(const QDateTime& now) const;
    bool testsReportFile() const;
    bool reportExists() const;

    const Settings& m_s;
    const plat::Clock& m_clock;
    FileExists m_exists;
    QDateTime m_start;
    QDate m_date;
    QString m_settingsDay;
    bool m_stopped = false;
    QString m_stopText;
};

} // namespace core
