/*
 * Keeps the live ProgramSettings and writes each change through to the store when there is one.
 * The registered listeners are called with the new values after both reload and change.
 */
#include "settings/ProgramOptions.h"

#include <utility>

#include "settings/Settings.h"

namespace vx {

ProgramOptions::ProgramOptions(Settings* store, const GameCatalogue& games) : m_store(store), m_games(games) {
    if (m_store != nullptr) reload();
}

ProgramOptions::ProgramOptions(ProgramSettings values, const GameCatalogue& games)
    : m_store(nullptr), m_games(games), m_values(std::move(values)) {}

void ProgramOptions::reload() {
    if (m_store == nullptr) return;
    m_values = LoadProgramSettings(*m_store, m_games);
    // Listeners are copied first, as in change(), so that one may unlisten while it is being
    // called.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) listener(m_values);
}

bool ProgramOptions::change(const std::function<void(ProgramSettings&)>& edit) {
    edit(m_values);
    // Without a store the write counts as done. Listeners hear of the edit even when the write
    // fails.
    const bool written = m_store == nullptr || WriteProgramSettings(*m_store, m_games, m_values);
    // A listener may stop listening while it is told.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners) listener(m_values);
    return written;
}

int ProgramOptions::listen(std::function<void(const ProgramSettings&)> listener) {
    // Ids start at 1 and only increase, so no id is handed out twice.
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void ProgramOptions::unlisten(int id) {
    m_listeners.erase(id);
}

}  // namespace vx
