#pragma once

#include <platform/Clock.h>
#include <platform/Registry.h>

#include <QString>

namespace storedb {

// The business day's first work on a demo installation, done as the programs do it: two order
// slips, a purchase that receives part of an open order of the last days, a purchase without an
// order and a return, each posted by the suite's one posting routine. So the day's operation log,
// daily report, stock rows and slip counter hold them exactly as after a morning at the counter,
// and the lists and forms of the day have something to show.
class DemoDay {
public:
    // registry names the installation; clock stands on the business day.
    DemoDay(plat::Registry registry, const plat::Clock& clock);

    // Posts the slips; returns how many. Throws ToolError when one is refused or a file step
    // fails, DbError from the engine.
    int post();

    // A handheld terminal's file (28-byte records, CP932, CR LF) of goods the store orders, for
    // Scanload's import: every code kind a handheld scans, and one line it must reject. Returns
    // the number of lines. Throws ToolError, DbError.
    static int writeHandheldFile(const plat::Registry& registry, const QString& path);

private:
    plat::Registry m_registry;
    const plat::Clock& m_clock;
};

} // namespace storedb
