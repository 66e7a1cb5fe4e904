#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "replays/GameCatalogue.h"
#include "settings/ProgramOptions.h"
#include "settings/Settings.h"

namespace vx {

// What the naming commands read from a program folder: its settings store,
// the settings in it and the two clan lists.
struct CliProgram {
    explicit CliProgram(const std::filesystem::path& programFolder);

    std::filesystem::path folder;
    Settings settings;
    GameCatalogue games;
    // The settings, in memory only: a command changes none of the user's.
    ProgramOptions prefs;
    std::vector<std::string> allowedClans;
    std::vector<std::string> forbiddenClans;
};

}  // namespace vx
