/*
 * Loads the registry, opens the store and builds the services in that order, stopping at the first
 * error text.
 */
#include "ProgramStore.h"

#include "DbError.h"

namespace core {

QString ProgramStore::open(plat::Prompt& prompt) {
    m_registry.emplace(plat::Registry::load());
    if (QString error = m_store.open(m_program, *m_registry); !error.isEmpty())
        return error;
    if (m_check) {
        try {
            m_check(*m_store.settings);
        } catch (const SetupError& e) {
            return e.text();
        }
    }
    // Emplaced only after the check passes, so a refused first open() leaves m_services empty and
    // services() must not be called.
    m_services.emplace(*m_store.settings, *m_registry, *m_store.db, m_clock, prompt, m_shell);
    return {};
}

} // namespace core
