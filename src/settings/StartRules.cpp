/*
 * Applies the start-up rules that fill empty replay folders and untick the player-database flag of
 * database games still left without a folder. A flag the user chose is never changed.
 */
#include "settings/StartRules.h"

#include "replays/GameCatalogue.h"
#include "settings/ProgramSettings.h"

namespace vx {

void ApplyFirstRunFolders(ProgramSettings& prefs, const GameCatalogue& games,
                          const std::function<std::string(int game)>& discovered) {
    for (int i = 0; i < kGameCount; ++i) {
        std::string& folder = prefs.repPath[static_cast<std::size_t>(i)];
        // A folder that is already set is kept and its tick left alone; discovered is asked only
        // about empty folders.
        if (!folder.empty()) continue;
        const std::string found = discovered(i);
        if (!found.empty()) {
            folder = found;
        } else if (games[i].has(kKeepsPlayerDatabases) && !prefs.databaseInUseChosen[static_cast<std::size_t>(i)]) {
            prefs.databaseInUse[static_cast<std::size_t>(i)] = false;
        }
    }
}

void ApplyNewVersionDatabaseRule(ProgramSettings& prefs, const GameCatalogue& games) {
    for (int i = 0; i < kGameCount; ++i) {
        if (games[i].has(kKeepsPlayerDatabases) && prefs.repPath[static_cast<std::size_t>(i)].empty() &&
            !prefs.databaseInUseChosen[static_cast<std::size_t>(i)]) {
            prefs.databaseInUse[static_cast<std::size_t>(i)] = false;
        }
    }
}

}  // namespace vx
