#pragma once

#include "StoreOpening.h"
#include "StoreServices.h"

#include <platform/Clock.h>
#include <platform/Prompt.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace core {

// What a program runs over once it has started: the registry file, the settings and the store
// database opened from it, the real clock and shell opener, and the services its main window is
// built with. It has no widgets: the start routine of platform/widgets reaches it through the two
// functions startOver() fills in.
class ProgramStore {
public:
    // check, when given, reads the settings only this program reads once the store is open and
    // throws SetupError for one out of its range: the start is refused as for the others.
    using SettingsCheck = std::function<void(const Settings&)>;
    explicit ProgramStore(Program program, SettingsCheck check = {})
        : m_program(program), m_check(std::move(check)) {}
    ProgramStore(const ProgramStore&) = delete;
    ProgramStore& operator=(const ProgramStore&) = delete;

    // Loads the registry file and opens the store; errors are shown through prompt. Empty on
    // success; otherwise the text of the set-up or engine error, for an error box.
    QString open(plat::Prompt& prompt);
    // Valid after a successful open().
    StoreServices& services() { return *m_services; }

    // The store half of a program's start: its store opening and its window factory, which
    // share one ProgramStore that goes when both are dropped (the start routine drops them once
    // the window has gone, before the application ends, as the store was opened after it). The
    // factory builds a Window over the services; a window that can refuse to open (it has
    // refused()) and did is dropped, and the factory gives nullptr.
    template <class Window, class Start>
    static Start startOver(Program program, Start start, SettingsCheck check = {}) {
        auto store = std::make_shared<ProgramStore>(program, std::move(check));
        start.openStore = [store](plat::Prompt& prompt) { return store->open(prompt); };
        start.makeWindow = [store] {
            auto window = std::make_unique<Window>(store->services());
            if constexpr (requires { window->refused(); }) {
                if (window->refused())
                    window.reset();
            }
            return window;
        };
        return start;
    }

private:
    Program m_program;
    SettingsCheck m_check;
    std::optional<plat::Registry> m_registry;
    StoreOpening m_store;
    plat::Clock m_clock;
    plat::ShellOpener m_shell;
    std::optional<StoreServices> m_services;
};

} // namespace core
