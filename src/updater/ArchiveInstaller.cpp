/*
 * Extracts an update zip into a new temporary folder and runs the setup it carries. install makes
 * a PrivateFolder and calls extract, which checks every entry's name, link flag, encryption and
 * running size total before writing anything. It then picks setup or setup.exe from the folder's
 * top level and turns the runner's result into a message. installAll calls install on each archive
 * that exists, counts the outcomes and reports through whichever callbacks are set. The temporary
 * folder is removed by PrivateFolder's destructor on every return from install.
 */
#include "updater/ArchiveInstaller.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ZipHandles.h"
#include "updater/UpdaterTexts.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// The folder goes with everything in it when the install is over.
struct PrivateFolder {
    fs::path path;
    std::string error;
    PrivateFolder() {
        // mkdtemp replaces the trailing X's in place and creates the folder with owner-only
        // permissions, so after the call pattern holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "vantrix-update-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = std::string("cannot make a folder to extract into: ") + std::strerror(errno);
            // On failure path stays empty, so the destructor removes nothing.
            return;
        }
        path = pattern;
    }
    ~PrivateFolder() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing; leftovers are ignored.
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

bool isLink(zip_t* z, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &system, &attributes) != 0) return false;
    // The Unix file mode sits in the top 16 bits of the external attributes, so links can only be
    // recognised in entries made on Unix.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Windows setup programs take the folder as a Windows path: through Wine's
// drive Z:, which is the root.
std::string windowsPath(const fs::path& folder) {
    std::string p = "Z:" + folder.string();
    for (char& c : p) {
        if (c == '/') c = '\\';
    }
    return p;
}

}  // namespace

ArchiveInstaller::ArchiveInstaller(fs::path programFolder, Runner runner)
    : ArchiveInstaller(std::move(programFolder), std::move(runner), Limits{}) {}

ArchiveInstaller::ArchiveInstaller(fs::path programFolder, Runner runner, Limits limits)
    : m_programFolder(std::move(programFolder)), m_runner(std::move(runner)), m_limits(limits) {
    // The setup is given the folder as the program's rules write folders: with a closing separator.
    std::string folder = m_programFolder.string();
    // /opt/vx becomes /opt/vx/; an empty folder stays empty.
    if (!folder.empty() && folder.back() != '/') m_programFolder = folder + "/";
}

std::string ArchiveInstaller::checkEntryName(const std::string& name) {
    if (name.empty()) return "an entry has no name";
    if (name.find('\\') != std::string::npos) return "entry \"" + name + "\" has a Windows path";
    if (name.front() == '/') return "entry \"" + name + "\" has an absolute path";
    // Refuses drive forms such as C:file.
    if (name.size() >= 2 && name[1] == ':') return "entry \"" + name + "\" names a drive";
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part = std::string_view(name).substr(start, end - start);
        // Each slash-separated part is checked, so a/../b is refused. Empty parts, as in a//b or
        // the end of dir/, are let through.
        if (part == ".." || part == ".") return "entry \"" + name + "\" leaves its folder";
        start = end + 1;
    }
    return {};
}

std::string ArchiveInstaller::extract(const fs::path& archive, const fs::path& folder, const Limits& limits) {
    int error = 0;
    ZipArchivePtr z(zip_open(archive.c_str(), ZIP_RDONLY, &error));
    // Every open failure gives this same message; libzip's error code is not used.
    if (!z) return "not a zip archive";
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    // A negative count is libzip's error result and is refused along with an empty archive.
    if (count <= 0) return "the archive is empty";
    if (static_cast<std::uint64_t>(count) > limits.maxEntries) return "the archive has too many entries";

    // Everything is looked at before anything is written.
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), i, 0, &st) != 0 || st.name == nullptr) return "the archive is damaged";
        if (std::string why = checkEntryName(st.name); !why.empty()) return why;
        if (isLink(z.get(), i)) return std::string("entry \"") + st.name + "\" is a link";
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
            return std::string("entry \"") + st.name + "\" is encrypted";
        }
        // st.size is the uncompressed size the archive announces; the total is checked after each
        // entry, so the scan stops at the first entry that goes over.
        total += st.size;
        if (total > limits.maxBytes) return "the archive unpacks to more than the limit";
    }

    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // The return value is not checked here; the first pass already read every index
        // successfully.
        zip_stat_index(z.get(), i, 0, &st);
        const std::string name = st.name;
        const fs::path target = folder / name;
        std::error_code ec;
        // A name ending in a slash is a folder. checkEntryName has ruled out an empty name, so
        // back() is safe.
        if (name.back() == '/') {
            fs::create_directories(target, ec);
            if (ec) return "cannot extract " + name;
            continue;
        }
        // A failure here is not reported; open below then fails and gives the reason.
        fs::create_directories(target.parent_path(), ec);
        // O_EXCL fails on a file that already exists, so a name repeated in the archive stops the
        // extraction. O_NOFOLLOW refuses a link at the final path component, and files are created
        // owner-only (0600).
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return "cannot extract " + name + ": " + std::strerror(errno);
        ZipFilePtr entry(zip_fopen_index(z.get(), i, 0));
        // When the entry cannot be opened, the read loop is skipped but the file is still closed.
        std::string failure = entry ? "" : "cannot read " + name;
        std::uint64_t written = 0;
        char buf[65536];
        while (failure.empty()) {
            const zip_int64_t n = zip_fread(entry.get(), buf, sizeof buf);
            if (n < 0) {
                failure = "cannot read " + name;
                break;
            }
            if (n == 0) break;
            written += static_cast<std::uint64_t>(n);
            // An entry never grows past the size it announced.
            if (written > st.size) {
                failure = "entry \"" + name + "\" is larger than it says";
                break;
            }
            for (zip_int64_t done = 0; done < n;) {
                const ssize_t w = ::write(fd, buf + done, static_cast<std::size_t>(n - done));
                // A write interrupted by a signal is retried; a short write continues from done.
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    failure = "cannot write " + name;
                    break;
                }
                done += w;
            }
        }
        ::close(fd);
        // Files already written stay in folder; during install, PrivateFolder removes them.
        if (!failure.empty()) return failure;
    }
    return {};
}

std::string ArchiveInstaller::install(const fs::path& archive) const {
    PrivateFolder folder;
    if (!folder.error.empty()) return folder.error;
    if (std::string why = extract(archive, folder.path, m_limits); !why.empty()) return why;
    std::error_code ec;
    const fs::path native = folder.path / "setup";
    const fs::path windows = folder.path / "setup.exe";
    platform::ProcessResult result;
    std::string what;
    // symlink_status is used so a link named setup is not followed. When both files exist, setup
    // wins.
    if (fs::is_regular_file(fs::symlink_status(native, ec))) {
        // Extracted files are created as 0600 and cannot be run, so the owner is given full rights
        // first.
        fs::permissions(native, fs::perms::owner_all, fs::perm_options::replace, ec);
        what = "setup";
        result = m_runner(native.string(), {"/S", "/D=" + m_programFolder.string()}, folder.path);
    } else if (fs::is_regular_file(fs::symlink_status(windows, ec))) {
        what = "setup.exe";
        result = m_runner("wine", {windows.string(), "/S", "/D=" + windowsPath(m_programFolder)}, folder.path);
    } else {
        return "the archive holds no setup";
    }
    // The runner's own error text is preferred to the generic one.
    if (!result.started) return result.error.empty() ? "cannot start " + what : result.error;
    if (result.signal > 0) return what + " crashed (signal " + std::to_string(result.signal) + ")";
    // A negative signal is reported as a crash without a number.
    if (result.signal < 0) return what + " crashed";
    if (result.exitCode != 0) return what + " failed with exit status " + std::to_string(result.exitCode);
    return {};
}

ArchiveInstaller::RunResult ArchiveInstaller::installAll(const std::vector<std::string>& archives, int count,
                                                         const RunReport& report) const {
    RunResult result;
    int number = 0;
    for (const std::string& archive : archives) {
        std::error_code ec;
        // An empty or missing entry does not advance number but still calls stepDone. For ["", a,
        // b], the status line for a reads 1/count, while stepDone is called three times.
        if (!archive.empty() && fs::is_regular_file(archive, ec)) {
            ++number;
            if (report.status) report.status(updater_texts::installing(archive, number, count));
            const std::string why = install(archive);
            if (why.empty()) {
                ++result.installed;
            } else {
                ++result.failed;
                if (report.failed) report.failed(archive, why);
            }
        }
        if (report.stepDone) report.stepDone();
    }
    return result;
}

}  // namespace vx
