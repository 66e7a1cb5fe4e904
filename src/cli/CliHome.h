#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "settings/ProgramFolder.h"

namespace vx {

using CliEnv = std::function<std::optional<std::string>(const std::string&)>;

// The program folder a command works on: --home, else VANTRIX_HOME, else the
// user's data folder, chosen as the program itself chooses it.
std::filesystem::path CliProgramFolder(const std::optional<std::string>& homeArgument, const CliEnv& env);
// The same with what decided it.
ProgramFolderChoice CliProgramFolderChoice(const std::optional<std::string>& homeArgument, const CliEnv& env);

}  // namespace vx
