#pragma once

#include <support/StoreFixture.h>

#include <core/Settings.h>
#include <core/StoreServices.h>
#include <platform/Prompt.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>

#include <memory>

namespace storetest {

// What a window test builds a window (or a window's controller) over: the settings and the
// registry of a program's installation on a store fixture, its database and clock, a prompt that
// records and a shell opener that records. A fixture derives from it and keeps its window after
// it, so the window goes first.
struct WindowServices {
    core::Settings settings;
    plat::Registry registry;
    plat::RecordingPrompt prompt;
    plat::RecordingShellOpener shell;
    std::unique_ptr<core::StoreServices> ctx;

    // Reads the program's settings and the registry from fx as they are now and builds the
    // services over them. shown is the prompt the window gets: the recording one unless given.
    core::StoreServices& buildServices(StoreFixture& fx, core::Program program,
                                       plat::Prompt* shown = nullptr) {
        settings = fx.settings(program);
        registry = fx.registry();
        ctx.reset(
            new core::StoreServices{settings, registry, fx.db(), fx.clock(), shown ? *shown : prompt, shell});
        return *ctx;
    }
};

} // namespace storetest
