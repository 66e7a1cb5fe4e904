#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vx {

class PlayerDatabases;

// vantrix-cli db webimport: saved cheater-list pages run through the web
// update from "page received" on, their entries filed in the game's lists
// (and saved unless dryRun). Plain: "N new players (highlighted)" per file;
// json: one object per file. Exit 1 when a file could not be taken.
int RunWebImport(PlayerDatabases& store, int game, const std::vector<std::string>& files, bool json, bool dryRun,
                 std::ostream& out, std::ostream& err);

}  // namespace vx
