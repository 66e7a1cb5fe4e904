#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx::platform {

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
