#pragma once

#include <core/Database.h>
#include <core/Settings.h>
#include <platform/Clock.h>
#include <platform/Prompt.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>

namespace procura {

// What the order entry window and its start-up are handed instead of reaching for globals: the
// settings read at program start, the registry they came from (for mapping Windows paths), the
// open store database, the clock, the prompt service and the shell opener. The program builds
// the real ones; tests build a fixture installation, a FixedClock, a RecordingPrompt and a
// RecordingShellOpener. Everything referred to outlives the window.
struct OrderEntryContext {
    core::Settings& settings;
    const plat::Registry& registry;
    core::Database& db;
    const plat::Clock& clock;
    plat::Prompt& prompt;
    plat::ShellOpener& shell;
};

} // namespace procura
