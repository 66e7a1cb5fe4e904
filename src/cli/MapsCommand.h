#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CliHome.h"

namespace vx {

// "vantrix-cli maps import [--game CODE]... [--home DIR] [--json]": fills the
// program folder's maps/<CODE>/ with the map previews the installed games
// hold (their .big archives and the players' own maps), never replacing a
// preview that is there. Exit codes: 0 done, 2 a wrong line or an unknown
// game code.
int RunMapsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env);

}  // namespace vx
