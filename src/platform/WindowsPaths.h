#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx::platform {

// Registry key of the per-user shell folders, and the value names read there.
inline constexpr std::string_view kShellFoldersKey =
    "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr const char* kPersonalFolder = "Personal";  // the documents folder
inline constexpr const char* kAppDataFolder = "AppData";
inline constexpr const char* kLocalAppDataFolder = "Local AppData";

// Paths as the games and their registry entries write them ("C:\...",
// "%APPDATA%\..."), and their local form.
class WindowsPaths {
public:
    virtual ~WindowsPaths() = default;

    // Replaces %NAME% references by their values; unknown names stay as they are.
    virtual std::string expandEnvironment(std::string_view text) const = 0;
    // The local path of a Windows-style path (drive letters mapped, backslashes
    // turned into separators). Paths that are already local pass unchanged.
    virtual std::filesystem::path nativePath(std::string_view windowsPath) const = 0;
};

}  // namespace vx::platform
