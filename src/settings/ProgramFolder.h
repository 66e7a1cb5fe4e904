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
    bool executableFolderPortable = false;               // it holds the portable marker
    std::optional<std::filesystem::path> xdgDataHome;    // XDG_DATA_HOME
    std::filesystem::path userHome;                      // HOME
};

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string&)>;

// The file a portable copy of the program ships beside its executables: only
// a folder that holds it is a program folder of its own (a build tree or a
// writable ~/bin is not).
inline constexpr const char* kPortableMarker = "Vantrix.portable";

// The inputs from the command line's --home, the environment (VANTRIX_HOME,
// XDG_DATA_HOME, HOME) and the running program's own folder, looked at for
// the portable marker.
ProgramFolderInputs GatherProgramFolderInputs(const std::optional<std::filesystem::path>& homeArgument,
                                              const EnvironmentLookup& env,
                                              const std::filesystem::path& executableFolder = {});

// --home, else VANTRIX_HOME, else the executable's folder when it holds the
// portable marker, else $XDG_DATA_HOME/Vantrix (~/.local/share/Vantrix).
ProgramFolderChoice ChooseProgramFolder(const ProgramFolderInputs& in);

// Copies the shipped files (sounds, lists, mods.ini, intro.html, maps) from
// shippedData into folder where they are missing; never overwrites. The
// samples, the help and the icons stay where they are shipped. Returns false
// when the folder cannot be created.
bool SeedProgramFolder(const std::filesystem::path& folder,
                       const std::filesystem::path& shippedData);

// Copies the plug-in libraries this build ships into the folder's plugins/
// where they are missing or older than the shipped ones. Returns how many
// were copied.
int RefreshShippedPlugins(const std::filesystem::path& folder, const std::filesystem::path& shippedPlugins);

// The folder as the program's rules use it: with a trailing separator.
std::string WithTrailingSeparator(const std::filesystem::path& folder);

}  // namespace vx
