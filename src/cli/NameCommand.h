#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CliHome.h"

namespace vx {

// "vantrix-cli name [--home DIR] FILE...": the name the auto-save engine would
// give each replay, with the naming options and clan lists of a program
// folder. Options changed by length limiting and clan tags learnt carry over
// from file to file; nothing is written back. 0 when every file got a name,
// 1 when some name is empty, 2 for wrong arguments.
int RunNameCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env);

}  // namespace vx
