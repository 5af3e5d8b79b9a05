#pragma once

#include "StoreOpening.h"
#include "StoreServices.h"

#include <platform/Clock.h>
#include <platform/Prompt.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>

#include <QString>

#include <memory>
#include <optional>

namespace core {

// What a program runs over once it has started: the registry file, the settings and the store
// database opened from it, the real clock and shell opener, and the services its main window is
// built with. It has no widgets: the start routine of platform/widgets calls open() and the window
// factory through functions.
class ProgramStore {
public:
    explicit ProgramStore(Program program) : m_program(program) {}
    ProgramStore(const ProgramStore&) = delete;
    ProgramStore& operator=(const ProgramStore&) = delete;

    // Loads the registry file and opens the store; errors are shown through prompt. Empty on
    // success; otherwise the text of the set-up or engine error, for an error box.
    QString open(plat::Prompt& prompt);
    // Valid after a successful open().
    StoreServices& services() { return *m_services; }

    // The start routine's window factory: a Window built over the services. A window that can
    // refuse to open (it has refused()) and did is dropped, and the factory gives nullptr.
    template <class Window> auto windowOf() {
        return [this] {
            auto window = std::make_unique<Window>(services());
            if constexpr (requires { window->refused(); }) {
                if (window->refused())
                    window.reset();
            }
            return window;
        };
    }
    // The start routine's store opening: open() as a function.
    auto opening() {
        return [this](plat::Prompt& prompt) { return open(prompt); };
    }

private:
    Program m_program;
    std::optional<plat::Registry> m_registry;
    StoreOpening m_store;
    plat::Clock m_clock;
    plat::ShellOpener m_shell;
    std::optional<StoreServices> m_services;
};

} // namespace core
