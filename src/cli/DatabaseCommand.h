#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// "vantrix-cli db add|lookup|import|scan|optimise|dump ...": the player
// databases of a program folder, loaded and saved with the program's rules.
// Returns 0 on success, 1 when the operation failed, 2 for wrong arguments.
int RunDatabaseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const std::function<std::optional<std::string>(const std::string&)>& env);

}  // namespace vx
