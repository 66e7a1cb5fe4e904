#pragma once

#include <filesystem>
#include <string_view>

namespace vx::platform {

// Where an installation keeps its programs, plug-ins and shipped data. The
// installed layout and the build tree have one shape:
//   <prefix>/bin/{vantrix,vantrix-cli,vantrix-update,hoverly-tip}
//   <prefix>/lib/vantrix/plugins/Pellor.so
//   <prefix>/share/vantrix/   (sounds, lists, intro.html, help/, icons/, maps/)
// Everything is found from the running program's own folder first, then
// from the prefix the build was configured for; nothing points into the
// source tree.
class InstallLayout final {
public:
    // The layout around an executable; prefix is the configured install
    // prefix, asked when something is not beside the executable.
    InstallLayout(std::filesystem::path executable, std::filesystem::path prefix);
    // The layout of the program that is running (its /proc/self/exe).
    static InstallLayout OfRunningProgram();

    const std::filesystem::path& executableFolder() const { return m_bin; }
    // A sibling program (an executable file of that name beside this one,
    // else in the prefix's bin/); empty when there is none.
    std::filesystem::path program(std::string_view name) const;
    // share/vantrix (empty when neither place has it).
    std::filesystem::path dataFolder() const;
    // lib/vantrix/plugins (empty when neither place has it).
    std::filesystem::path pluginFolder() const;
    // The HTML help's first page (empty when it is not shipped).
    std::filesystem::path helpFile() const;

private:
    std::filesystem::path firstFolder(const std::filesystem::path& relative) const;

    std::filesystem::path m_bin;
    std::filesystem::path m_prefix;
};

// Whether path is a regular file this user may run.
bool IsExecutableFile(const std::filesystem::path& path);

}  // namespace vx::platform
