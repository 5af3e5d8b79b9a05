#pragma once

#include <core/Database.h>
#include <core/Settings.h>
#include <platform/Clock.h>
#include <platform/Prompt.h>
#include <platform/Registry.h>

namespace formprint {

// What the slip printing windows are handed: the settings read at program start, the registry
// they came from (for mapping the logo's Windows path), the open store database, the clock, and
// the prompt service for messages, the print dialog and the preview. Everything referred to
// outlives the windows.
struct FormprintContext {
    const core::Settings& settings;
    const plat::Registry& registry;
    const core::Database& db;
    const plat::Clock& clock;
    plat::Prompt& prompt;
};

} // namespace formprint
