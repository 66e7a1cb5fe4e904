#pragma once

#include <functional>
#include <string>

namespace vx {

class GameCatalogue;
struct ProgramSettings;

// The first start of a new version: a game's replay folder that is not set
// takes the one discovered (discovered(game), empty when none); a game that
// keeps player databases and still has no folder starts unticked, unless the
// user has set its tick.
void ApplyFirstRunFolders(ProgramSettings& prefs, const GameCatalogue& games,
                          const std::function<std::string(int game)>& discovered);

// The close after such a start: a database game without a replay folder is
// unticked, unless the user has set its tick.
void ApplyNewVersionDatabaseRule(ProgramSettings& prefs, const GameCatalogue& games);

}  // namespace vx
