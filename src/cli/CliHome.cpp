/*
 * Turns an optional --home argument and an environment lookup into a program folder, handing
 * ChooseProgramFolder the inputs gathered from both and from the running executable's folder.
 */
#include "cli/CliHome.h"

#include "platform/InstallLayout.h"
#include "settings/ProgramFolder.h"

namespace vx {

ProgramFolderChoice CliProgramFolderChoice(const std::optional<std::string>& homeArgument, const CliEnv& env) {
    std::optional<std::filesystem::path> home;
    if (homeArgument) home = std::filesystem::path(*homeArgument);
    return ChooseProgramFolder(
        GatherProgramFolderInputs(home, env, platform::InstallLayout::OfRunningProgram().executableFolder()));
}

std::filesystem::path CliProgramFolder(const std::optional<std::string>& homeArgument, const CliEnv& env) {
    // Keeps only the chosen folder and drops what decided it.
    return CliProgramFolderChoice(homeArgument, env).folder;
}

}  // namespace vx
