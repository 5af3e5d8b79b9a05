/*
 * Checks how the business day is settled at start and when a running program must stop posting, on
 * a fixed clock and an in-memory list of existing report files. The start and re-check tests fill
 * a Settings, name the reports that count as present, build a BusinessDay and call start() before
 * a re-check. They then move the clock or take a report away and compare the outcome. The order
 * entry hands its stop text to a callback and remembers the stop; the import shows a box and
 * decides afresh the next time.
 */
#include <core/BusinessDay.h>

#include <platform/Clock.h>
#include <platform/Prompt.h>

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

// The text must match the format exactly, with two-digit fields, as in "2008-05-01 03:00:00";
// otherwise the result is an invalid QDateTime.
QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), u"yyyy-MM-dd HH:mm:ss"_s);
}

// The daily report files that "exist", and every path that was tested.
struct Files {
    // Compared as whole strings, so entries have to be built with report() from the same settings
    // the BusinessDay gets.
    QStringList present;
    QStringList tested;
    // The function captures this, so the Files object must outlive the BusinessDay that uses it. A
    // later change to present shows at the next check, and tested keeps growing in call order
    // until a test clears it.
    BusinessDay::FileExists fn() {
        return [this](const QString& p) {
            tested << p;
            return present.contains(p);
        };
    }
};

// Neither folder exists, so nothing on the machine running the tests can influence a result. The
// install folder and the shop code go into the report path, so they are set here before report()
// is called.
Settings settings(Program program = Program::Procura) {
    Settings s;
    s.program = program;
    s.inst.installDir = u"/nonexistent/inst"_s;
    s.inst.dataDir = u"/nonexistent/data"_s; // COMMON.INI is missing: BusinessDay reads empty
    s.shopCode = u"0003"_s;
    return s;
}

QString report(const Settings& s, const QString& day) {
    return s.inst.dailyReport(day, s.shopCode);
}
QString report(const Settings& s, const char* day) {
    return report(s, QString::fromLatin1(day));
}

// Two rules are covered. With the intermediate close in use, an hour before it gives today; from
// that hour on, the BusinessDay setting decides and must already be a later date, so at 06:00 on
// May 1 "2008/05/02" is taken and "2008/05/01" refused. Without it, an hour below the day-change
// hour gives yesterday: 02:00 with limit 4 gives 20080430.
TEST(BusinessDayStart, SettlesTheDayFromTheHours) {
    struct Case {
        const char* name;
        bool koshin;
        int koshinTime;
        // With 0 no hour lies below the limit, so the day is the calendar day.
        int dayLimit;
        const char* businessDay;
        const char* now;
        const char* day; // nullptr: refused
    } cases[] = {
        {"intermediate close ahead: today whatever BusinessDay says", true, 5, 0, "2008/04/20",
         "2008-05-01 03:00:00", "20080501"},
        {"after the close, register not moved on", true, 5, 0, "2008/05/01", "2008-05-01 06:00:00", nullptr},
        {"after the close, register on the next day", true, 5, 0, "2008/05/02", "2008-05-01 06:00:00",
         "20080502"},
        {"after the close, BusinessDay in the past", true, 5, 0, "2008/04/11", "2008-05-01 06:00:00",
         nullptr},
        {"after the close, BusinessDay not a date", true, 5, 0, "2008/02/30", "2008-05-01 06:00:00", nullptr},
        {"after the close, no COMMON.INI", true, 5, 0, "", "2008-05-01 06:00:00", nullptr},
        {"at the close hour exactly", true, 15, 0, "2008/05/01", "2008-05-01 15:00:00", nullptr},
        {"before the day-change hour: yesterday", false, 0, 4, "", "2008-05-01 02:00:00", "20080430"},
        {"day-change hour 0: today", false, 0, 0, "", "2008-05-01 02:00:00", "20080501"},
        {"after the day-change hour: today", false, 0, 4, "", "2008-05-01 04:15:00", "20080501"},
        {"year boundary", false, 0, 4, "", "2009-01-01 03:59:59", "20081231"},
    };
    for (const Case& c : cases) {
        Settings s = settings();
        s.koshinTimeUse = c.koshin ? u"YES"_s : u"NO"_s;
        s.koshinTime = c.koshinTime;
        s.dayLimitTime = c.dayLimit;
        s.businessDay = QString::fromLatin1(c.businessDay);
        plat::FixedClock clock(at(c.now));
        Files files;
        // The report of 20080501 is present, so the rows refused with BusinessDay 2008/05/01 fail
        // on the date itself and not on a missing file.
        for (const char* d : {"20080430", "20080501", "20080502", "20081231"})
            files.present << report(s, d);
        BusinessDay bd(s, clock, files.fn());
        const bool ok = bd.start();
        EXPECT_EQ(ok, c.day != nullptr) << c.name;
        // The start time is kept for refused starts as well.
        EXPECT_EQ(bd.startTime(), at(c.now)) << c.name;
        if (c.day) {
            EXPECT_EQ(bd.day(), QString::fromLatin1(c.day)) << c.name;
            EXPECT_FALSE(bd.stopped()) << c.name;
        } else {
            EXPECT_TRUE(bd.stopped()) << c.name;
            // A refusal because of the date gives the same text as a missing report file.
            EXPECT_EQ(bd.stopText(), BusinessDay::missingReportText()) << c.name;
        }
    }
}

TEST(BusinessDayStart, MissingDailyReportRefusesUnlessNipCheckWaivesIt) {
    plat::FixedClock clock(at("2008-05-01 10:00:00"));
    {
        Settings s = settings();
        Files files;
        BusinessDay bd(s, clock, files.fn());
        EXPECT_FALSE(bd.start());
        // Exactly one check, for the day just settled: 10:00 without a passed limit gives
        // 20080501.
        EXPECT_EQ(files.tested, QStringList{report(s, "20080501")});
        EXPECT_EQ(
            bd.stopText(),
            u"日報ファイルが作成されていません！\nレジ画面を一度起動し、終了させてから\n再度起動させてください"_s);
    }
    {
        Settings s = settings();
        s.nipCheck = u"YES"_s;
        Files files;
        BusinessDay bd(s, clock, files.fn());
        // No report is present here, so the start can succeed only because the check is skipped.
        EXPECT_TRUE(bd.start());
        EXPECT_TRUE(files.tested.isEmpty());
        // The re-check does not test the file either.
        clock.set(at("2008-05-01 11:00:00"));
        EXPECT_TRUE(bd.recheckOrderEntry({}));
        EXPECT_TRUE(files.tested.isEmpty());
    }
    {
        // The import program has no setting that waives the test.
        Settings s = settings(Program::Scanload);
        s.nipCheck = u"YES"_s;
        Files files;
        BusinessDay bd(s, clock, files.fn());
        EXPECT_FALSE(bd.start());
    }
}

// One row runs once per program, with the same settings and times but its own expected text. The
// clock stands at start for BusinessDay::start() and at now for the re-check.
struct Recheck {
    const char* name;
    bool koshin;
    int hour; // KoshinTime or DayLimitTime
    // Matters in the rows that start after the close, where it supplies the held day; the others
    // leave it empty.
    const char* businessDay;
    const char* start;
    const char* now;
    bool reportPresent;         // of the held day
    const char* orderEntryText; // nullptr: go on
    const char* importText;     // nullptr: go on
};

// What counts is the first limit that falls after the start, not the hour of the day alone.
// Started on May 1 at 10:00 with limit 4, the limit is May 2 at 04:00: on May 2 at 03:00 the
// program may go on if its report exists, on May 3 at 03:00 it must stop although the hour is
// again below 4. The exact hour counts as passed: 15:00:00 stops, 14:59:59 does not.
TEST(BusinessDayRecheck, BothProgramsAtTheLimits) {
    const char* dayChanged =
        "日付変更時刻を過ぎました。レジ画面を再起動後にこのプログラムも再起動してください";
    const char* closePassed =
        "中間締め時刻を過ぎました。レジ画面を再起動後にこのプログラムも再起動してください";
    const char* missing =
        "日報ファイルが作成されていません！\nレジ画面を一度起動し、終了させてから\n再度起動させてください";
    // The programs differ in one row: started after the close with the report gone, the order
    // entry stops and the import goes on.
    const Recheck cases[] = {
        {"started 03:30 before limit 4, posting 04:10", false, 4, "", "2008-05-01 03:30:00",
         "2008-05-01 04:10:00", true, dayChanged, dayChanged},
        {"limit 0, started 23:50, posting 00:05", false, 0, "", "2008-04-30 23:50:00", "2008-05-01 00:05:00",
         true, dayChanged, dayChanged},
        {"close 15, started 14:00, posting at 15:00:00", true, 15, "", "2008-05-01 14:00:00",
         "2008-05-01 15:00:00", true, closePassed, closePassed},
        {"close 15, started 14:00, posting at 14:59:59", true, 15, "", "2008-05-01 14:00:00",
         "2008-05-01 14:59:59", true, nullptr, nullptr},
        {"close 15, started 15:30, posting 16:00", true, 15, "2008/05/02", "2008-05-01 15:30:00",
         "2008-05-01 16:00:00", true, nullptr, nullptr},
        {"close 15, started 15:30, report gone: only the order entry tests it", true, 15, "2008/05/02",
         "2008-05-01 15:30:00", "2008-05-01 16:00:00", false, missing, nullptr},
        {"limit 4, report of the held day gone while the limit is ahead", false, 4, "", "2008-05-01 10:00:00",
         "2008-05-02 03:00:00", false, missing, missing},
        {"left running overnight past yesterday's limit", false, 4, "", "2008-05-01 10:00:00",
         "2008-05-03 03:00:00", true, dayChanged, dayChanged},
        {"close 15, left running past yesterday's close", true, 15, "", "2008-05-01 10:00:00",
         "2008-05-02 14:00:00", true, closePassed, closePassed},
        {"same day, nothing changed", false, 4, "", "2008-05-01 10:00:00", "2008-05-01 18:00:00", true,
         nullptr, nullptr},
    };
    for (const Recheck& c : cases) {
        for (Program program : {Program::Procura, Program::Scanload}) {
            const char* expected = program == Program::Procura ? c.orderEntryText : c.importText;
            const std::string name =
                std::string(c.name) + (program == Program::Procura ? " (order entry)" : " (import)");
            Settings s = settings(program);
            s.koshinTimeUse = c.koshin ? u"YES"_s : u"NO"_s;
            (c.koshin ? s.koshinTime : s.dayLimitTime) = c.hour;
            s.businessDay = QString::fromLatin1(c.businessDay);
            plat::FixedClock clock(at(c.start));
            Files files;
            // Reports of 20080430 to 20080503 exist, so start() succeeds whichever day a row
            // settles on; 03:30 with limit 4, for instance, holds 20080430.
            for (int d = 0; d < 4; ++d)
                files.present << report(s, QDate(2008, 4, 30).addDays(d).toString(u"yyyyMMdd"_s));
            BusinessDay bd(s, clock, files.fn());
            ASSERT_TRUE(bd.start()) << name;
            // Read before the re-check, because a stop can move the day and with it the path. The
            // report is taken away only after start(), which would otherwise refuse.
            const QString held = bd.dailyReportPath();
            if (!c.reportPresent)
                files.present.removeAll(held);
            // Drops the check made by start(), so that the list below holds those of the re-check
            // alone.
            files.tested.clear();
            clock.set(at(c.now));

            QStringList line;
            plat::RecordingPrompt prompt;
            const bool goOn = program == Program::Procura
                                  ? bd.recheckOrderEntry([&](const QString& t) { line << t; })
                                  : bd.recheckImport(prompt);
            EXPECT_EQ(goOn, expected == nullptr) << name;
            // Only the held day's report is ever tested.
            for (const QString& p : files.tested)
                EXPECT_EQ(p, held) << name;
            // The order entry passes its text to the callback once and stays stopped; the import
            // shows one error box and stopped() remains false.
            if (program == Program::Procura) {
                EXPECT_EQ(line, expected ? QStringList{QString::fromUtf8(expected)} : QStringList{}) << name;
                EXPECT_EQ(bd.stopped(), expected != nullptr) << name;
            } else {
                // ASSERT rather than EXPECT, as entries[0] is read next.
                ASSERT_EQ(prompt.entries.size(), expected ? 1 : 0) << name;
                if (expected) {
                    EXPECT_EQ(prompt.entries[0].text, QString::fromUtf8(expected)) << name;
                    EXPECT_EQ(prompt.entries[0].title, u"エラー"_s) << name;
                }
                EXPECT_FALSE(bd.stopped()) << name;
            }
        }
    }
}

TEST(BusinessDayRecheck, HeldDayNamesTheTestedReportWithIntermediateClose) {
    Settings s = settings();
    s.koshinTimeUse = u"YES"_s;
    s.koshinTime = 15;
    s.businessDay = u"2008/05/02"_s;
    plat::FixedClock clock(at("2008-05-01 15:30:00"));
    Files files;
    // Without a report for 20080501, a path built from the clock's date would make the start or
    // the re-check fail.
    files.present << report(s, "20080502");
    BusinessDay bd(s, clock, files.fn());
    ASSERT_TRUE(bd.start());
    EXPECT_EQ(bd.day(), u"20080502"_s);
    files.tested.clear();
    clock.set(at("2008-05-01 16:00:00"));
    EXPECT_TRUE(bd.recheckOrderEntry({}));
    EXPECT_EQ(files.tested, QStringList{report(s, "20080502")}); // not the calendar day's 20080501
}

// Once stopped, the order entry repeats its text at each posting without looking at the file
// again, so a report that comes back does not help until the program is restarted. The import
// keeps no such state.
TEST(BusinessDayRecheck, OrderEntryStopIsStickyImportStopIsNot) {
    plat::FixedClock clock(at("2008-05-01 10:00:00"));
    Files files;
    Settings s = settings();
    files.present << report(s, "20080501");
    BusinessDay order(s, clock, files.fn());
    ASSERT_TRUE(order.start());

    files.present.clear(); // the report goes away: one stop
    QStringList line;
    EXPECT_FALSE(order.recheckOrderEntry([&](const QString& t) { line << t; }));
    files.present << report(s, "20080501"); // back again: the stop stays, without a new test
    files.tested.clear();
    EXPECT_FALSE(order.recheckOrderEntry([&](const QString& t) { line << t; }));
    EXPECT_FALSE(order.recheckOrderEntry({}));
    EXPECT_TRUE(files.tested.isEmpty());
    // Three refused calls but two texts: the third call passed an empty callback, which is allowed
    // and simply gets no text.
    EXPECT_EQ(line, (QStringList{BusinessDay::missingReportText(), BusinessDay::missingReportText()}));

    // A refused start stops every posting too.
    Files none;
    BusinessDay refused(s, clock, none.fn());
    EXPECT_FALSE(refused.start());
    EXPECT_FALSE(refused.recheckOrderEntry({}));
    // The one check comes from start(); the refused posting adds none.
    EXPECT_EQ(none.tested.size(), 1);

    // The import program decides each time by itself.
    Settings si = settings(Program::Scanload);
    si.dayLimitTime = 4;
    Files f2;
    f2.present << report(si, "20080501");
    BusinessDay import(si, clock, f2.fn());
    ASSERT_TRUE(import.start());
    plat::RecordingPrompt prompt;
    f2.present.clear();
    clock.set(at("2008-05-02 03:00:00")); // the limit is still ahead: the held day's file is tested
    EXPECT_FALSE(import.recheckImport(prompt));
    f2.present << report(si, "20080501");
    EXPECT_TRUE(import.recheckImport(prompt));
    // The single box is from the first re-check; the second found the report again and went on
    // silently.
    EXPECT_EQ(prompt.entries.size(), 1);
}

// A stop at the limit also settles the day anew: held 20080430 becomes 20080501 at 04:10, even
// though the report of 20080501 does not exist yet at that moment.
TEST(BusinessDayRecheck, StopMovesTheDayAsAFreshStartWould) {
    Files files;
    Settings s = settings();
    s.dayLimitTime = 4;
    files.present << report(s, "20080430");
    plat::FixedClock clock(at("2008-05-01 03:30:00"));
    BusinessDay bd(s, clock, files.fn());
    ASSERT_TRUE(bd.start());
    EXPECT_EQ(bd.day(), u"20080430"_s);
    clock.set(at("2008-05-01 04:10:00"));
    EXPECT_FALSE(bd.recheckOrderEntry({}));
    EXPECT_EQ(bd.day(), u"20080501"_s);

    // A restart at 04:15 settles today.
    files.present << report(s, "20080501");
    clock.set(at("2008-05-01 04:15:00"));
    // A new object is needed, because the stop in the old one would remain.
    BusinessDay restarted(s, clock, files.fn());
    ASSERT_TRUE(restarted.start());
    EXPECT_EQ(restarted.day(), u"20080501"_s);
}

// Slashes and dashes are both accepted, but month and day need two digits. "2008/02/30" has the
// right form and still fails, as there is no such date.
TEST(BusinessDaySetting, ParsedAsAFullDate) {
    EXPECT_EQ(BusinessDay::parseBusinessDay(u"2008/05/01"_s), QDate(2008, 5, 1));
    EXPECT_EQ(BusinessDay::parseBusinessDay(u"2008-05-01"_s), QDate(2008, 5, 1));
    for (const QString& bad : {u""_s, u"2008/5/1"_s, u"2008/02/30"_s, u"yyyy/mm/dd"_s, u"20080501"_s})
        EXPECT_FALSE(BusinessDay::parseBusinessDay(bad).isValid()) << bad.toStdString();
}

} // namespace
