#pragma once

#include "ModeTable.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace procura {

// The state the order entry window keeps beside its widgets, settled by the start-up and changed
// by the mode switch, the reset and the posting. The lines themselves, their totals and the lists
// of a loaded slip live in SlipGrid; the business day guard with its sticky stop is StartUp's.
struct OrderEntryState {
    Mode mode = Mode::Order;
    bool slipLoaded = false;          // an existing order slip was loaded by its number
    bool newPurchaseNumber = false;   // Enter on the empty slip number in purchase mode made one
    int nextSlipNumber = 1;           // the serial of the next slip from the counter file (1..9999)
    int logSlipNumber = 0;            // the serial read from the operation log
    qint64 firstProcessingNumber = 0; // 処理ナンバー of the loaded slip's first row
    int lineCount = 0;                // rows with a goods code, counted at F10
    QString supplierName;             // 仕入先名１ of the chosen supplier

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

    // Stock and unit cost of each line after posting (index grid row − 1), for the operation log.
    std::array<qint64, 200> lineStock{};
    std::array<qint64, 200> lineUnitCost{};

    // The serial the slip number field shows in order mode: the log's with VMStocking "YES".
    int shownSerial(bool stocking) const { return stocking ? logSlipNumber : nextSlipNumber; }
};

} // namespace procura
