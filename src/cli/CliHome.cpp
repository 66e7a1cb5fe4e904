#include "cli/CliHome.h"

#include "settings/ProgramFolder.h"

namespace vx {

std::filesystem::path CliProgramFolder(const std::optional<std::string>& homeArgument, const CliEnv& env) {
    ProgramFolderInputs in;
    if (homeArgument) in.homeArgument = std::filesystem::path(*homeArgument);
    if (auto v = env("VANTRIX_HOME")) in.homeVariable = std::filesystem::path(*v);
    if (auto v = env("XDG_DATA_HOME")) in.xdgDataHome = std::filesystem::path(*v);
    in.userHome = env("HOME").value_or("/tmp");
    return ChooseProgramFolder(in).folder;
}

}  // namespace vx
