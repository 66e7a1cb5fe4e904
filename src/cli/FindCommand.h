#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vx {

// vantrix-cli find (also "search"): the Find window's search from the command
// line. Prints the replays found, one path a line (or NUL-ended, or the info
// JSON of each). Exit 0 when something was found, 1 when nothing, 2 for a
// usage error, an unknown game or faction, a bad value, no criterion or a
// folder or list that cannot be read.
int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vx
