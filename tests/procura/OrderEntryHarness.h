#pragma once

// The order entry controller on a store fixture, without a window: what the controller tests share.
#include <procura/OrderEntry.h>

#include <support/StoreFixture.h>

#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <gtest/gtest.h>

#include <memory>

namespace procuratest {

class OrderEntryHarness : public ::testing::Test {
protected:
    storetest::StoreFixture fx;
    core::Settings settings;
    plat::Registry registry;
    plat::RecordingPrompt prompt;
    plat::RecordingShellOpener shell;
    std::unique_ptr<core::StoreServices> services;
    std::unique_ptr<procura::OrderEntry> entry;

    // Builds the controller on the settings as they are now and runs its start-up.
    void startWith(procura::LineDialogs& dialogs, procura::OrderEntryView* view = nullptr) {
        settings = fx.settings();
        registry = fx.registry();
        services.reset(new core::StoreServices{settings, registry, fx.db(), fx.clock(), prompt, shell});
        entry = std::make_unique<procura::OrderEntry>(*services, dialogs);
        entry->setView(view);
        ASSERT_EQ(entry->start(), procura::StartUp::Outcome::Ready);
    }
};

} // namespace procuratest
