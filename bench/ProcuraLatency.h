#pragma once

#include "LatencyFigures.h"

#include <core/Database.h>
#include <core/Settings.h>

#include <QString>

#include <vector>

// Procura's real window (offscreen) on a copy of a store, driven by key events as the user and
// the scanner press them, each wait timed until the value is painted; and the same database work
// on the engine's C interface, on a second copy of the store.
namespace latency {

struct ProcuraRun {
    core::Settings settings;        // the store's settings, pointed at the copy of the installation
    core::DatabaseConfig floor;     // the floor's copy of the database
    std::vector<QString> jans;      // 13-digit JANs each of one goods, in the order scanned
    std::vector<QString> postCodes; // goods codes of the 200-line slips, 200 a round
    std::vector<qint64> postPrices; // their prices as the slip takes them
};

// A 13-digit JAN typed key by key plus Enter, until the line's goods name and price are painted.
Figures scanToPaint(const ProcuraRun& run);
// F10 of a 200-line order until the issued slip number is painted, once per 200 codes.
Figures post200ToPaint(const ProcuraRun& run);

} // namespace latency
