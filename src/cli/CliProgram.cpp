/*
 * Gathers what the naming commands need from one program folder: its options store, a game
 * catalogue over an in-memory registry, the settings loaded from those two, and the two clan
 * lists.
 */
#include "cli/CliProgram.h"

#include "core/TextFile.h"
#include "platform/MemoryRegistry.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramFolder.h"

namespace vx {

CliProgram::CliProgram(const std::filesystem::path& programFolder)
    : folder(programFolder),
      settings(programFolder / files::kOptions, WithTrailingSeparator(programFolder)),
      games(BuildGameCatalogue(platform::MemoryRegistry())),
      prefs(LoadProgramSettings(settings, games), games),
      allowedClans(ReadTextLines(programFolder / files::kAllowedClans).value_or(std::vector<std::string>{})),
      forbiddenClans(ReadTextLines(programFolder / files::kForbiddenClans).value_or(std::vector<std::string>{})) {}

}  // namespace vx
