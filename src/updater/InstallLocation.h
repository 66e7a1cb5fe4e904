#pragma once

#include <string>
#include <string_view>

namespace vx {

namespace platform {
class Registry;
}

// Where the updater finds the installation: HKEY_CURRENT_USER\Software\Vantrix,
// its default value the program folder and "Version" the installed version.
// Vantrix records both at each start.
inline constexpr std::string_view kInstallationKey = "\\Software\\Vantrix";

bool RecordInstallation(platform::Registry& registry, const std::string& programFolder, const std::string& version);

// The program folder the registry names, else fallback; with a trailing "/"
// (empty when neither is known).
std::string MainProgramFolder(const platform::Registry& registry, const std::string& fallback);

// The installed version the registry names; when it names none, fallback
// (this build's version), which is then written there.
std::string InstalledVersion(platform::Registry& registry, const std::string& fallback);

}  // namespace vx
