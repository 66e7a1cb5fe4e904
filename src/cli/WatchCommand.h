#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CliHome.h"

namespace vx {

// "vantrix-cli watch [--home DIR] [--game CODE] [--once]": the auto-save
// engine without a window. Polls the game's last replay every recheck
// interval and saves finished games as the program does, printing each log
// line; replays that must be confirmed are only reported. Runs until
// interrupted, or for one poll with --once. 2 for wrong arguments.
int RunWatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env);

}  // namespace vx
