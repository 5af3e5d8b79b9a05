#include "ProgramStore.h"

namespace core {

QString ProgramStore::open(plat::Prompt& prompt) {
    m_registry.emplace(plat::Registry::load());
    if (QString error = m_store.open(m_program, *m_registry); !error.isEmpty())
        return error;
    m_services.emplace(*m_store.settings, *m_registry, *m_store.db, m_clock, prompt, m_shell);
    return {};
}

} // namespace core
