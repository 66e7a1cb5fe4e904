#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/LayeredRegistry.h"
#include "platform/linux/FileRegistry.h"
#include "platform/linux/WinePaths.h"
#include "platform/linux/WineRegistry.h"
#include "platform/MemoryRegistry.h"

namespace vx::platform {

// The Linux services the program's Windows rules rely on, composed from the
// environment: the program's own registry file in front of the Wine prefix's
// registry, then defaults for the shell folders a system without Wine lacks.
class LinuxPlatform final {
public:
    using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

    // env answers environment variables (the process environment in the
    // program, a table in tests).
    explicit LinuxPlatform(EnvLookup env);

    Registry& registry() { return *m_layered; }
    const Registry& registry() const { return *m_layered; }
    const WindowsPaths& paths() const { return *m_paths; }
    const std::filesystem::path& winePrefix() const { return m_prefix; }
    bool wineFound() const { return m_wine->found(); }
    const std::filesystem::path& registryFile() const { return m_file->file(); }

    // The process environment, for EnvLookup.
    static std::optional<std::string> processEnvironment(const std::string& name);

private:
    std::filesystem::path m_prefix;
    std::unique_ptr<FileRegistry> m_file;
    std::unique_ptr<WineRegistry> m_wine;
    MemoryRegistry m_defaults;
    std::unique_ptr<LayeredRegistry> m_layered;
    std::unique_ptr<WinePaths> m_paths;
};

}  // namespace vx::platform
