#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace vx::test {

// A Wine prefix made for a test: system.reg, user.reg, drive_c/ and a
// dosdevices/c: link, plus an environment table that points at it.
class FakeWinePrefix {
public:
    FakeWinePrefix();

    const std::filesystem::path& prefix() const { return m_prefix; }
    // Adds "Name"="value" under [key] of system.reg (machine) or user.reg.
    void machineValue(const std::string& key, const std::string& name, const std::string& value);
    void userValue(const std::string& key, const std::string& name, const std::string& value);
    // Creates a file below drive_c (path with forward slashes).
    std::filesystem::path driveFile(const std::string& relative, const std::string& content);
    void driveFolder(const std::string& relative);
    // Writes both registry files; call after adding values.
    void writeRegistry() const;

    // Environment for LinuxPlatform: WINEPREFIX, HOME, XDG_CONFIG_HOME in the temp folder.
    std::optional<std::string> env(const std::string& name) const;
    std::map<std::string, std::string> variables;

private:
    TempDir m_dir;
    std::filesystem::path m_prefix;
    std::map<std::string, std::map<std::string, std::string>> m_machine;
    std::map<std::string, std::map<std::string, std::string>> m_user;
};

}  // namespace vx::test
