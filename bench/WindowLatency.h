#pragma once

#include "LatencyFigures.h"

#include <core/Database.h>
#include <core/Settings.h>

#include <QString>

// Ledgerlist's and Scanload's real windows (offscreen) on a copy of a store, each wait timed from
// the key event until the value is painted, beside the same database work on the engine's C
// interface on a second copy of the store.
namespace latency {

struct WindowRun {
    core::Settings settings;    // the program's settings, pointed at the copy of the installation
    core::DatabaseConfig floor; // the floor's copy of the database
    int rounds = 0;
};

// The supplier list of one month (from and to typed as the user types them) after F10, until the
// first screen of its view is painted.
Figures listToPaint(const WindowRun& run, const QString& from, const QString& to);
// The import of a handheld file of HandheldLines lines after F10, until the counters of the
// finished import are painted.
Figures importToPaint(const WindowRun& run, const QString& file);

} // namespace latency
