#include "cli/CliProgram.h"

#include "core/TextFile.h"
#include "platform/MemoryRegistry.h"
#include "settings/ProgramFolder.h"

namespace vx {

CliProgram::CliProgram(const std::filesystem::path& programFolder)
    : folder(programFolder),
      settings(programFolder / "Options.ini", WithTrailingSeparator(programFolder)),
      games(BuildGameCatalogue(platform::MemoryRegistry())),
      prefs(LoadProgramSettings(settings, games)),
      allowedClans(ReadTextLines(programFolder / "Allowed Clans.ini").value_or(std::vector<std::string>{})),
      forbiddenClans(ReadTextLines(programFolder / "Forbidden Clans.ini").value_or(std::vector<std::string>{})) {}

}  // namespace vx
