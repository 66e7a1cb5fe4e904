#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// vantrix-cli associate register|clear|status [--home DIR] [--program PATH]
// [--json]: the file association as the Options window writes and clears it,
// in the registry store and in the desktop's XDG folders. Exit 0 ok, 1 when a
// step failed (status: when what is there differs from what register would
// write now), 2 usage.
int RunAssociateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const std::function<std::optional<std::string>(const std::string&)>& env);

}  // namespace vx
