#pragma once

#include <core/Database.h>
#include <core/Settings.h>
#include <platform/Clock.h>
#include <platform/Prompt.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>

namespace core {

class BusinessDay;
class DailyReport;
class LanLock;
class OperationLog;

// What a program hands to whatever needs the store instead of reaching for globals: the settings
// read at program start, the registry they came from (for mapping Windows paths), the open store
// database, the clock, the prompt service and the shell opener. The program builds the real ones;
// tests build a fixture installation, a FixedClock, a RecordingPrompt and a RecordingShellOpener.
// Everything referred to outlives its users.
struct StoreServices {
    Settings& settings;
    const plat::Registry& registry;
    Database& db;
    const plat::Clock& clock;
    plat::Prompt& prompt;
    plat::ShellOpener& shell;
};

// The files of the business day that the start-up opens and keeps for the run: the business day
// guard with its sticky stop, the day's operation log, the daily report and, in LAN mode, the LAN
// lock held open for the run.
struct DayFiles {
    BusinessDay& businessDay;
    OperationLog& log;
    DailyReport& dailyReport;
    LanLock* lanLock = nullptr;
};

} // namespace core
