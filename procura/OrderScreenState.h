#pragma once

#include <QDateTime>
#include <QString>

namespace procura {

// What the start-up of the order entry program settles for its run: the serials, the business
// day and the paths named after it, the week, the shop, LAN mode and the slip program. The slip
// itself (mode, header, lines) is OrderScreen's; the business day guard with its sticky stop is
// StartUp's.
struct OrderScreenState {
    int nextSlipNumber = 1; // the serial of the next slip from the counter file (1..9999)
    int logSlipNumber = 0;  // the serial read from the operation log

    QString businessDay;             // yyyymmdd
    QString businessDayFromSettings; // COMMON.INI BusinessDay as written ("2008/05/01")
    QString dailyReportPath;
    QString stationReportPath;
    QString logPath;
    int weekNumber = 0; // 1..8 once settled
    int shopNumber = 0; // SHOPCODE as a number
    QDateTime startTime;
    bool lanMode = false;

    // The start-up refused (the window closes) or the business day guard stopped later.
    bool startupError = false;
    QString startupErrorText;
    // False when the start-up stopped at the WeekSet error: no business day, paths or tables, so
    // nothing may be posted.
    bool setupComplete = false;

    bool slipProgramUsable = false; // SlipProgramName names an existing file
    QString slipProgramPath;        // that file, as a Linux path

    // The serial the slip number field shows in order mode: the log's with VMStocking "YES".
    int shownSerial(bool stocking) const { return stocking ? logSlipNumber : nextSlipNumber; }
};

} // namespace procura
