#pragma once

#include <functional>
#include <map>

#include "settings/ProgramSettings.h"

namespace vx {

class GameCatalogue;
class Settings;

// The program's settings while it runs, in one place. Values are read
// through a const view; a change goes through change(), which writes what
// changed through to the store at once (a batched store then writes the file
// once for the event) and tells every listener. So an Options change is on
// disk before the program could lose it, and no window keeps a copy.
class ProgramOptions final {
public:
    // store: where changes are written through; without one the values are
    // kept in memory only (the command line never writes a user's settings).
    ProgramOptions(Settings* store, const GameCatalogue& games);
    // Values kept in memory only, starting from these.
    ProgramOptions(ProgramSettings values, const GameCatalogue& games);

    // Reads every value from the store (start-up); the listeners hear of it.
    void reload();
    const ProgramSettings& get() const { return m_values; }
    const ProgramSettings* operator->() const { return &m_values; }

    // Changes values: edit gets them, then what changed is written through
    // and the listeners hear of it. False when the store could not be written.
    bool change(const std::function<void(ProgramSettings&)>& edit);
    // Called after every change with the values as they are now; returns an
    // id for unlisten.
    int listen(std::function<void(const ProgramSettings&)> listener);
    void unlisten(int id);

private:
    Settings* m_store;
    const GameCatalogue& m_games;
    ProgramSettings m_values;
    std::map<int, std::function<void(const ProgramSettings&)>> m_listeners;
    int m_nextListener = 1;
};

}  // namespace vx
