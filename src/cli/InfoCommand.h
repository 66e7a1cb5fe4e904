#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vx {

// "vantrix-cli info [--json] [--options N] FILE...": prints the summary of each
// file. Returns the exit status: 0 all valid, 1 some file is not a valid
// replay, 2 a file is missing or the arguments are wrong.
int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vx
