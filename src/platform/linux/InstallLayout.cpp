/*
 * Finds the installed helper programs, data and plugin folders and the help file. It looks first
 * relative to the running executable's folder and then under VX_INSTALL_PREFIX, and the first
 * match wins.
 */
#include "platform/InstallLayout.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vx::platform {

namespace fs = std::filesystem;

InstallLayout::InstallLayout(fs::path executable, fs::path prefix)
    : m_bin(executable.parent_path()), m_prefix(std::move(prefix)) {}

InstallLayout InstallLayout::OfRunningProgram() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // When /proc/self/exe cannot be read, the current folder stands in for the executable's
    // folder.
    if (ec) self = fs::current_path(ec) / "vantrix";
    return InstallLayout(self, VX_INSTALL_PREFIX);
}

bool IsExecutableFile(const fs::path& path) {
    struct stat st {};
    // A path counts only when it is a regular file this process may execute; a folder or a file
    // without execute permission is passed over.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

fs::path InstallLayout::program(std::string_view name) const {
    for (const fs::path& folder : {m_bin, m_prefix / "bin"}) {
        if (folder.empty()) continue;
        const fs::path candidate = folder / name;
        if (IsExecutableFile(candidate)) return candidate.lexically_normal();
    }
    return {};
}

fs::path InstallLayout::firstFolder(const fs::path& relative) const {
    // m_bin/.. is tried first, so with the executable in /opt/vx/bin, /opt/vx/share/vantrix wins
    // over the folder under the prefix.
    for (const fs::path& base : {m_bin / "..", m_prefix}) {
        if (base.empty()) continue;
        std::error_code ec;
        const fs::path candidate = (base / relative).lexically_normal();
        if (fs::is_directory(candidate, ec)) return candidate;
    }
    return {};
}

fs::path InstallLayout::dataFolder() const {
    return firstFolder("share/vantrix");
}

fs::path InstallLayout::pluginFolder() const {
    return firstFolder("lib/vantrix/plugins");
}

fs::path InstallLayout::helpFile() const {
    const fs::path data = dataFolder();
    std::error_code ec;
    if (data.empty() || !fs::is_regular_file(data / "help" / "index.html", ec)) return {};
    return data / "help" / "index.html";
}

}  // namespace vx::platform
