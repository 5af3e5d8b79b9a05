#pragma once

#include <core/Database.h>
#include <core/Settings.h>

#include <QMap>
#include <QString>
#include <QStringList>

namespace storetest {

// What a store holds after postings, checked against itself: the order table, the day's operation
// log, the daily report, the stock and the list of slips the stations reported as posted.
struct StoreCheck {
    QStringList faults; // one text per thing that does not agree; empty when the store is sound

    int slips = 0;            // distinct slip numbers in Hattyu
    int rows = 0;             // rows of Hattyu
    int loggedSlips = 0;      // "$$" records in the log
    int reported = 0;         // slips the stations reported as posted
    int collisions = 0;       // slip numbers two postings took (allowed without the LAN lock only)
    int serialGaps = 0;       // serials missing below the highest one, per slip kind
    bool reportTwice = false; // the daily report took a slip twice (a kill between its write and its mark)

    bool sound() const { return faults.isEmpty(); }
    QString summary() const;
};

// The stock of every goods now, to check the postings against later.
QMap<QString, qint64> stockNow(const core::Database& db);
// Written to / read from a file of "code stock" lines.
void saveStock(const QMap<QString, qint64>& stock, const QString& path);
QMap<QString, qint64> loadStock(const QString& path);

struct CheckInput {
    QString businessDay;               // yyyyMMdd
    QString postedList;                // lines "<slip number> <lines>" appended by the stations
    QMap<QString, qint64> stockBefore; // empty: stock not checked
    bool uniqueSlipNumbers = true;     // false without the LAN lock: collisions are counted
    bool afterKills = false;           // the daily report may have taken a slip twice
};

// Every slip whole (its rows are the lines its log record names, each line number once), every
// 処理ナンバー unique, every reported slip in Hattyu, the log made of whole records and holding
// every slip of Hattyu, the daily report's day totals equal to the posted purchases, the stock
// equal to the stock before plus what was purchased, and no slip's file step left due.
StoreCheck checkStore(const core::Database& db, const core::Settings& settings, const CheckInput& in);

} // namespace storetest
