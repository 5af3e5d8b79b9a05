#pragma once

#include "Database.h"
#include "Settings.h"

#include <platform/Registry.h>

#include <QString>

#include <optional>

namespace core {

// What every program opens before its window: its settings and the store database, with the
// tables brought up to the version this build writes (a store of the previous version is
// upgraded in place, every row kept).
struct StoreOpening {
    std::optional<Settings> settings;
    std::optional<Database> db;

    // Empty on success; otherwise the text of the set-up or engine error, for an error box.
    QString open(Program program, const plat::Registry& registry);
};

} // namespace core
