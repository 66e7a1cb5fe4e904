#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// "vantrix-cli folders [--home DIR] [--json]": for each game its code, the
// install path found in the registry and the replay folder found by discovery,
// each raw and as a local path, with the folder configured in Options.ini.
// env answers environment variables (WINEPREFIX, HOME, ...).
int RunFoldersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const std::function<std::optional<std::string>(const std::string&)>& env);

}  // namespace vx
