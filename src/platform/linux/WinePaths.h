#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/Registry.h"
#include "platform/WindowsPaths.h"

namespace vx::platform {

// Windows paths of a Wine prefix: drive letters through the prefix's
// dosdevices links, %NAME% references from the process environment, then
// from the prefix's user environment and shell folders.
class WinePaths final : public WindowsPaths {
public:
    using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

    WinePaths(std::filesystem::path prefix, const Registry& registry, EnvLookup processEnv);

    std::string expandEnvironment(std::string_view text) const override;
    std::filesystem::path nativePath(std::string_view windowsPath) const override;

    // The value a %NAME% reference expands to, if any.
    std::optional<std::string> variable(const std::string& name) const;

private:
    std::filesystem::path m_prefix;
    const Registry& m_registry;
    EnvLookup m_env;
};

}  // namespace vx::platform
