#pragma once

#include "DemoMasters.h"

#include <core/Settings.h>

#include <QDate>
#include <QString>
#include <QTime>

namespace storedb {

class ProgressLine;

struct DemoOptions {
    QString dir; // the installation directory to make
    qint64 goods = 3000;
    qint64 transactions = 0; // Hattyu rows of two years of history (DemoHistory)
    QDate day;               // the demo's business day
    QTime time{9, 30};       // the time of day its first slips are posted at
    // The business day's first slips (DemoDay) and a handheld file HANDY.DAT in the folder.
    bool firstDay = false;
    QString slipProgram;              // written as SlipProgramName; empty leaves it empty
    bool force = false;               // rewrite an installation already in dir
    ProgressLine* progress = nullptr; // shows the long steps on a terminal
};

struct DemoResult {
    QString registryPath;
    core::Installation inst;
    DemoCounts counts;
    int daySlips = 0;     // slips posted on the business day
    QString handheldFile; // the handheld file written, or empty
};

// A complete demo installation in a folder: the registry file naming it, VMPOS.INI, Procura.INI,
// and in DATA/ COMMON.INI with the business day, that day's daily report file, the slip counter
// and the SQLite store database with the demo masters. Every file is written whole (temporary
// file, then renamed), the database last but one and the registry file last, so a failed run
// never leaves an installation that looks complete. With firstDay, the day's first slips are
// posted just before the registry file is put in place.
class DemoInstallation {
public:
    static constexpr qint64 MaxGoods = 10'000'000;
    static constexpr qint64 MaxTransactions = 100'000'000;
    static constexpr const char* ShopCode = "0001";

    // Throws ToolError for bad options or a folder that is not empty (without force), DbError
    // from the engine.
    static DemoResult create(const DemoOptions& options);

    // WeekSet for a business day: the Monday three weeks before its week's Monday.
    static QDate weekSetFor(const QDate& day);

private:
    static DemoCounts buildDatabase(const QString& path, const DemoOptions& options);
};

} // namespace storedb
