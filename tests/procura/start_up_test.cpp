// The start-up of the order entry program without its window: week numbers, the business day at
// the edge hours, the WeekSet error, the refusal and the files the start prepares.
#include <procura/StartUp.h>

#include <core/LanLock.h>
#include <platform/Paths.h>
#include <support/StoreFixture.h>
#include <support/WindowServices.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orders::parseSettingsDate;
using orders::weekNumber;
using namespace procura;

namespace {

// One start of the program on a fixture installation.
struct Start : storetest::WindowServices {
    // The order of the members matters: startUp is declared last and so destroyed first, while the
    // fixture, the state and the services of the base class it was built with still exist.
    storetest::StoreFixture fx;
    OrderScreenState state;
    std::unique_ptr<StartUp> startUp;

    // Sets the clock to the fixture's business day at the given hour before StartUp is built.
    // Settings must be written before this call. startUp is null until then and stays afterwards,
    // so a test can look at its lock and log.
    StartUp::Outcome run(const QTime& at = QTime(10, 0)) {
        fx.clock().set(QDateTime(fx.businessDay(), at));
        startUp = std::make_unique<StartUp>(buildServices(fx, core::Program::Procura), state);
        return startUp->settle();
    }
};

} // namespace

// The week is the number of whole weeks since the set date, modulo 8, plus 1: 15 days are 2 whole
// weeks, giving 3, and 56 days are 8, giving 1 again. Before the set date the division rounds
// down, not towards zero: -1 day is week -1, which wraps to 8, and -8 days is week -2, giving 7.
TEST(WeekNumber, CountsWholeWeeksModuloEight) {
    const QDate weekSet(2008, 3, 5);
    const struct {
        int daysAfter;
        int week;
    } cases[] = {
        {0, 1},  {6, 1},  {7, 2},  {15, 3}, {55, 8},  {56, 1},  {57, 1},
        {63, 2}, {-1, 8}, {-7, 8}, {-8, 7}, {-56, 1}, {-57, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weekNumber(weekSet, weekSet.addDays(c.daysAfter)), c.week) << c.daysAfter << " days";
}

TEST(SettingsDate, ReadsTheWrittenForms) {
    EXPECT_EQ(parseSettingsDate(u"2008/04/07"_s), QDate(2008, 4, 7));
    EXPECT_EQ(parseSettingsDate(u"2008/4/7"_s), QDate(2008, 4, 7));
    EXPECT_EQ(parseSettingsDate(u"2008-04-07"_s), QDate(2008, 4, 7));
    // Either separator is accepted, but not both in one date, and not none at all. Days missing
    // from the calendar, such as 30 February, come back invalid instead of rolling over into
    // March.
    for (const QString& bad :
         {u""_s, u"2008/13/01"_s, u"2008/02/30"_s, u"20080407"_s, u"2008/04-07"_s, u"x"_s})
        EXPECT_FALSE(parseSettingsDate(bad).isValid()) << bad.toStdString();
}

TEST(StartUpLabels, TodayWithJapaneseWeekday) {
    // The label pads month and day to two digits and takes the weekday from the date: 1 May 2008
    // was a Thursday, 4 May a Sunday.
    EXPECT_EQ(todayLabel(QDate(2008, 5, 1)), u"2008年05月01日(木)"_s);
    EXPECT_EQ(todayLabel(QDate(2008, 5, 4)), u"2008年05月04日(日)"_s);
    EXPECT_EQ(dateFieldText(QDate(2008, 5, 1)), u"2008/05/01"_s);
}

// The business day of the edge hours. NipCheck "YES" keeps the daily report out of it.
TEST(StartUp, BusinessDayAtTheEdgeHours) {
    // The clock stands on 2008/05/01 in each case. With KoshinTimeUse "YES" and KoshinTime 5, the
    // BusinessDay setting plays no part at 03:00, so even 2008/04/20 passes. At 06:00 it decides:
    // 2008/05/01 is refused, 2008/05/02 becomes the business day. With "NO", DayLimitTime 4 puts
    // 02:00 on the day before, while 04:00 sharp already belongs to the new day. A limit of 0
    // shifts nothing.
    const struct {
        const char* koshinUse;
        int koshinTime;
        int dayLimit;
        QTime at;
        QString setting; // COMMON.INI BusinessDay
        QString day;     // empty: refused
    } cases[] = {
        {"YES", 5, 0, QTime(3, 0), u"2008/04/20"_s, u"20080501"_s},
        {"YES", 5, 0, QTime(6, 0), u"2008/05/01"_s, QString()},
        {"YES", 5, 0, QTime(6, 0), u"2008/05/02"_s, u"20080502"_s},
        {"NO", 0, 4, QTime(2, 0), u"2008/05/01"_s, u"20080430"_s},
        {"NO", 0, 4, QTime(4, 0), u"2008/05/01"_s, u"20080501"_s},
        {"NO", 0, 0, QTime(2, 0), u"2008/05/01"_s, u"20080501"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.koshinUse) + " " + c.at.toString().toStdString() + " " +
                     c.setting.toStdString());
        Start s;
        s.fx.setVmpos(u"KIHON"_s, u"KoshinTimeUse"_s, QString::fromLatin1(c.koshinUse));
        s.fx.setVmpos(u"KIHON"_s, u"KoshinTime"_s, QString::number(c.koshinTime));
        s.fx.setVmpos(u"KIHON"_s, u"DayLimitTime"_s, QString::number(c.dayLimit));
        s.fx.setProcura(u"OTHER"_s, u"NipCheck"_s, u"YES"_s);
        s.fx.setIni(s.fx.installation().commonIni(), u"Kihon"_s, u"BusinessDay"_s, c.setting);
        const StartUp::Outcome out = s.run(c.at);
        // A refusal must set the error flag and show exactly one prompt. A start that goes through
        // shows none, and its report and log paths carry the business day, not the calendar date:
        // at 02:00 with limit 4 both are those of 20080430.
        if (c.day.isEmpty()) {
            EXPECT_EQ(out, StartUp::Outcome::Refused);
            EXPECT_TRUE(s.state.startupError);
            EXPECT_EQ(s.prompt.texts(), QStringList{StartUp::refusalText()});
        } else {
            EXPECT_EQ(out, StartUp::Outcome::Ready);
            EXPECT_EQ(s.state.businessDay, c.day);
            EXPECT_EQ(s.state.dailyReportPath, s.fx.installation().dailyReport(c.day, u"0001"_s));
            EXPECT_EQ(s.state.logPath, s.fx.installation().operationLog(c.day, u"0001"_s));
            EXPECT_TRUE(s.prompt.entries.isEmpty());
        }
    }
}

// The week is counted to the business day; a WeekSet after it still gives a week of the cycle.
TEST(StartUp, WeekNumberFromWeekSet) {
    // The third case tells the two dates apart: from 2008/04/17 it is 13 days to the business day,
    // week 2, but 14 to the calendar date, which would be week 3.
    const struct {
        QString weekSet;
        QTime at;
        int week;
    } cases[] = {
        {u"2008/04/16"_s, QTime(10, 0), 3}, // 15 days before the business day
        {u"2008/03/05"_s, QTime(10, 0), 1}, // 57 days
        {u"2008/04/17"_s, QTime(2, 0), 2},  // 13 days to the business day 2008/04/30 at 02:00
        {u"2008/05/02"_s, QTime(10, 0), 8}, // one day in the future
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weekSet.toStdString());
        Start s;
        s.fx.setVmpos(u"KIHON"_s, u"WeekSet"_s, c.weekSet);
        // Set for all cases, but only the start at 02:00 lies before the limit; those at 10:00
        // keep the calendar date.
        s.fx.setVmpos(u"KIHON"_s, u"DayLimitTime"_s, u"4"_s);
        s.fx.setProcura(u"OTHER"_s, u"NipCheck"_s, u"YES"_s);
        ASSERT_EQ(s.run(c.at), StartUp::Outcome::Ready);
        EXPECT_EQ(s.state.weekNumber, c.week);
    }
}

TEST(StartUp, WeekSetMissingOrNotADateStopsTheStartUp) {
    // An empty value and an impossible date are handled alike: both stop the start with an error
    // prompt that names the install folder.
    for (const QString& weekSet : {u""_s, u"2008/02/30"_s}) {
        Start s;
        s.fx.setVmpos(u"KIHON"_s, u"WeekSet"_s, weekSet);
        EXPECT_EQ(s.run(), StartUp::Outcome::WeekSetError);
        // ASSERT, because the next lines index the first entry.
        ASSERT_EQ(s.prompt.entries.size(), 1);
        EXPECT_EQ(s.prompt.entries[0].kind, u"error"_s);
        EXPECT_EQ(s.prompt.entries[0].text, u"週データ更新日付取得エラー\n"_s + s.fx.installDir());
        EXPECT_FALSE(s.state.setupComplete);
        // The start stops before it has a business day, and the log is named after that day, so
        // there is neither a log object nor a log file.
        EXPECT_TRUE(s.state.businessDay.isEmpty());
        EXPECT_EQ(s.startUp->operationLog(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(s.fx.installation().operationLog(u"20080501"_s, u"0001"_s)));
    }
}

TEST(StartUp, MissingDailyReportRefusesWithNipCheckNo) {
    Start s;
    ASSERT_TRUE(QFile::remove(s.fx.dailyReportPath()));
    EXPECT_EQ(s.run(), StartUp::Outcome::Refused);
    EXPECT_EQ(s.prompt.entries.size(), 1);
    // A refusal is shown as a "message", whereas the WeekSet failure is an "error". value(0) gives
    // an empty entry if no prompt came, so the test fails without reading past the list.
    EXPECT_EQ(s.prompt.entries.value(0).kind, u"message"_s);
    EXPECT_EQ(
        s.prompt.entries.value(0).text,
        u"日報ファイルが作成されていません！\nレジ画面を一度起動し、終了させてから\n再度起動させてください"_s);
    EXPECT_TRUE(s.state.startupError);
    // The refused start must not create the missing report itself, or the next start would find it
    // and go through.
    EXPECT_FALSE(QFileInfo::exists(s.fx.dailyReportPath()));
}

TEST(StartUp, NipCheckYesRunsWithoutDailyReport) {
    Start s;
    ASSERT_TRUE(QFile::remove(s.fx.dailyReportPath()));
    // Lower case on purpose: the switches are read without regard to case, here as in the LAN test
    // below.
    s.fx.setProcura(u"OTHER"_s, u"NipCheck"_s, u"yes"_s);
    s.fx.setVmpos(u"KIHON"_s, u"NetUse"_s, u"YES"_s);
    EXPECT_EQ(s.run(), StartUp::Outcome::Ready);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    // No daily report is made, neither the shop's nor the station's copy.
    EXPECT_FALSE(QFileInfo::exists(s.fx.dailyReportPath()));
    EXPECT_TRUE(QDir(s.fx.installation().stationFolder()).entryList(QDir::Files).isEmpty());
    // The LAN lock file is made whatever NipCheck says.
    ASSERT_NE(s.startUp->lanLock(), nullptr);
    EXPECT_TRUE(s.startUp->lanLock()->isOpen());
    // Opened by a second handle while the start still holds the file, so the lock must leave it
    // readable for others.
    QFile lock(s.fx.installation().lanLockFile());
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readAll(), core::LanLock::fileText());
}

TEST(StartUp, LanModePreparesTheStationsFiles) {
    Start s;
    // With the folder gone, the start has to create it before it can write the station's report.
    QDir(s.fx.installation().stationFolder()).removeRecursively();
    s.fx.setVmpos(u"KIHON"_s, u"NetUse"_s, u"yes"_s);
    s.fx.setVmpos(u"KIHON"_s, u"STATION"_s, u"3"_s);
    // Two separate counters with different values, so that a mix-up would show: StartBillNo 41
    // becomes the log's slip number, BillNumber 12 the next order slip number.
    s.fx.setVmpos(u"KIHON"_s, u"StartBillNo"_s, u"41"_s);
    s.fx.setIni(s.fx.installation().numwriteIni(), u"Bill"_s, u"BillNumber"_s, u"12"_s);
    ASSERT_EQ(s.run(), StartUp::Outcome::Ready);
    EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(s.state.lanMode);
    EXPECT_EQ(s.state.shopNumber, 1);
    EXPECT_EQ(s.state.nextSlipNumber, 12);
    EXPECT_EQ(s.state.logSlipNumber, 41);
    EXPECT_EQ(s.state.stationReportPath, s.fx.installation().stationReport(u"20080501"_s, u"0001"_s, 3));
    // The station's report is made at its full size of 65536 bytes, not as an empty file.
    EXPECT_EQ(QFileInfo(s.state.stationReportPath).size(), 65536);
    EXPECT_TRUE(QFileInfo::exists(s.state.logPath));
    EXPECT_TRUE(QFileInfo::exists(s.fx.installation().lanLockFile()));
}

TEST(StartUp, CounterOutsideItsRangeStartsAtOne) {
    Start s;
    // A stored 10000 is out of range. The start still goes through and counts from 1 again,
    // neither refusing nor carrying the number on.
    s.fx.setIni(s.fx.installation().numwriteIni(), u"Bill"_s, u"BillNumber"_s, u"10000"_s);
    ASSERT_EQ(s.run(), StartUp::Outcome::Ready);
    EXPECT_EQ(s.state.nextSlipNumber, 1);
}
