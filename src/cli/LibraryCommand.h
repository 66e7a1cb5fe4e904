#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CliHome.h"

namespace vx {

// "vantrix-cli library add|remove|folders|refresh|find|stats|dupes": the
// replay library of a program folder. Exit codes: 0 done (find: something
// found), 1 nothing found, 2 a wrong line, a folder that is not there or an
// index that cannot be opened.
int RunLibraryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env);

}  // namespace vx
