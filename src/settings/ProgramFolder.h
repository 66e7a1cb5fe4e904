#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vx {

// Where the program keeps everything it writes, and what decided it.
struct ProgramFolderChoice {
    std::filesystem::path folder;
    enum class Source { CommandLine, Environment, Portable, UserData } source;
};

// What the choice depends on, gathered by the caller (no global lookups here).
struct ProgramFolderInputs {
    std::optional<std::filesystem::path> homeArgument;   // --home DIR
    std::optional<std::filesystem::path> homeVariable;   // VANTRIX_HOME
    std::filesystem::path executableFolder;
    bool executableFolderWritable = false;
    std::optional<std::filesystem::path> xdgDataHome;    // XDG_DATA_HOME
    std::filesystem::path userHome;                      // HOME
};

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string&)>;

// The inputs from the command line's --home, the environment (VANTRIX_HOME,
// XDG_DATA_HOME, HOME) and, for the program itself, its own folder with
// whether it may be written to (the command-line tool passes none).
ProgramFolderInputs GatherProgramFolderInputs(const std::optional<std::filesystem::path>& homeArgument,
                                              const EnvironmentLookup& env,
                                              const std::filesystem::path& executableFolder = {},
                                              bool executableFolderWritable = false);

// --home, else VANTRIX_HOME, else the executable's folder when it is writable
// (a portable install), else $XDG_DATA_HOME/Vantrix (~/.local/share/Vantrix).
ProgramFolderChoice ChooseProgramFolder(const ProgramFolderInputs& in);

// Copies the shipped files (sounds, mods.ini, maps, ...) from shippedData into
// folder where they are missing; never overwrites. Returns false when the
// folder cannot be created.
bool SeedProgramFolder(const std::filesystem::path& folder,
                       const std::filesystem::path& shippedData);

// Copies the plug-in libraries this build ships into the folder's plugins/
// where they are missing or older than the shipped ones. Returns how many
// were copied.
int RefreshShippedPlugins(const std::filesystem::path& folder, const std::filesystem::path& shippedPlugins);

// The folder as the program's rules use it: with a trailing separator.
std::string WithTrailingSeparator(const std::filesystem::path& folder);

}  // namespace vx
