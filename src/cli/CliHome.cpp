#include "cli/CliHome.h"

#include "settings/ProgramFolder.h"

namespace vx {

std::filesystem::path CliProgramFolder(const std::optional<std::string>& homeArgument, const CliEnv& env) {
    std::optional<std::filesystem::path> home;
    if (homeArgument) home = std::filesystem::path(*homeArgument);
    return ChooseProgramFolder(GatherProgramFolderInputs(home, env)).folder;
}

}  // namespace vx
