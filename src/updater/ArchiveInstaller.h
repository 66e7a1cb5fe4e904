#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ProcessRun.h"

namespace vx {

// Installs an update archive: a zip that carries a silent setup program.
// Each archive is extracted into a new private folder of its own (entries
// that would land outside it, links, and archives above the limits are
// refused whole), the setup that archive delivered runs ("setup" natively,
// else "setup.exe" through wine) with "/S" and "/D=<program folder>", and the
// folder is removed afterwards. A setup that fails or crashes is an error.
class ArchiveInstaller final {
public:
    struct Limits {
        std::size_t maxEntries = 10'000;
        std::uint64_t maxBytes = 2ull * 1024 * 1024 * 1024;  // all entries together
    };
    // Runs a program in a folder and waits for its end (the command line
    // blocks; the window keeps its events running).
    using Runner = std::function<platform::ProcessResult(const std::string& program,
                                                         const std::vector<std::string>& args,
                                                         const std::filesystem::path& folder)>;

    ArchiveInstaller(std::filesystem::path programFolder, Runner runner);
    ArchiveInstaller(std::filesystem::path programFolder, Runner runner, Limits limits);

    // Empty when installed, else why not.
    std::string install(const std::filesystem::path& archive) const;

    // What a run over several archives reports as it goes.
    struct RunReport {
        std::function<void(const std::string& line)> status;  // "Installing "path"... (n/count)"
        std::function<void(const std::string& archive, const std::string& why)> failed;
        std::function<void()> stepDone;  // after each entry, installed or passed over
    };
    // How a run over several archives ended.
    struct RunResult {
        int installed = 0;  // archives whose setup ran and succeeded
        int failed = 0;     // archives refused or whose setup failed
        // Finished without errors: something went in and nothing failed.
        bool ok() const { return installed > 0 && failed == 0; }
    };
    // Installs the archives in order; an empty entry, or one whose file has
    // gone, is passed over. count is the number the status lines count to.
    RunResult installAll(const std::vector<std::string>& archives, int count, const RunReport& report) const;

    // Extracts every entry into folder (which must exist and be empty); empty
    // on success, else why the archive was refused.
    static std::string extract(const std::filesystem::path& archive, const std::filesystem::path& folder,
                               const Limits& limits);
    // Why an entry name is refused ("" when it stays inside the folder).
    static std::string checkEntryName(const std::string& name);

private:
    std::filesystem::path m_programFolder;
    Runner m_runner;
    Limits m_limits;
};

}  // namespace vx
