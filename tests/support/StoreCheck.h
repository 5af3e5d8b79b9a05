#pragma once

#include <core/Database.h>
#include <core/Settings.h>

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace storetest {

// What a store holds after postings, checked against itself: the order table, the day's operation
// log, the daily report (and in LAN mode the station's copy), the stock, the staging table and the
// list of slips the stations reported as posted.
struct StoreCheck {
    QStringList faults; // one text per thing that does not agree; empty when the store is sound

    int slips = 0;         // distinct slip numbers of the business day in Hattyu
    int rows = 0;          // rows of those slips
    int loggedSlips = 0;   // "$$" records in the log
    int reported = 0;      // slips the stations reported as posted
    int collisions = 0;    // slip numbers two postings took (allowed without the LAN lock only)
    int serialGaps = 0;    // serials missing below the highest one, per slip kind
    int stagedRows = -1;   // rows of the staging table; -1 when it has no reflect mark
    int stagedOrdered = 0; // of them, marked as ordered

    bool sound() const { return faults.isEmpty(); }
    QString summary() const;
};

// The stock of every goods now, to check the postings against later.
QMap<QString, qint64> stockNow(const core::Database& db);
// Written to / read from a file of "code stock" lines.
void saveStock(const QMap<QString, qint64>& stock, const QString& path);
QMap<QString, qint64> loadStock(const QString& path);

// The day totals a daily report holds (16 and 32 bits wide, as the file keeps them) and the
// postings it counted over the hours.
struct ReportTotals {
    quint16 quantity = 0;
    quint32 amount = 0;
    int postings = 0;
    bool operator==(const ReportTotals&) const = default;
    QString text() const;
};
// The totals of a daily report file; empty when it is not 65536 bytes.
std::optional<ReportTotals> reportTotals(const QString& path);
// What the purchases and returns of the business day in Hattyu make of a report: the purchased
// quantities and amounts less the returned ones (a return's rows hold them positive), one posting
// per slip number; station > 0 takes only the slips of that station.
ReportTotals postedTotals(const core::Database& db, const QString& businessDay, int station = 0);

struct CheckInput {
    QString businessDay;               // yyyyMMdd
    QString postedList;                // lines "<slip number> <lines>" appended by the stations
    QMap<QString, qint64> stockBefore; // empty: stock not checked
    bool uniqueSlipNumbers = true;     // false without the LAN lock: collisions are counted
    bool stationCopy = true;           // in LAN mode the station's copy holds its slips too
};

// The slips of the business day: every slip whole (its rows are the lines its log record names,
// each line number once), every 処理ナンバー unique, every reported slip in Hattyu, the log made of
// whole records and holding every slip of Hattyu once, the daily report's day totals and postings
// exactly the purchases and returns (and so the station's copy in LAN mode), the stock equal to the
// stock before plus what was purchased less what was returned, no slip's file step left due, and,
// where the staging table marks what the reflect ordered, each staged line ordered once: every mark
// names a slip in Hattyu, and per supplier, goods and price the marked quantities are the ordered
// quantities of the reflect's rows (印刷済みフラグ False is written by the reflect only) from the
// first slip that marks a staged row on; the rows before it came of earlier imports, whose lines
// the staging table no longer holds.
StoreCheck checkStore(const core::Database& db, const core::Settings& settings, const CheckInput& in);

} // namespace storetest
