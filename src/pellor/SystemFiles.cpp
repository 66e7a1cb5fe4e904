/*
 * Implements the files port on the real file system. Filesystem errors come back through error
 * codes, not exceptions, and read as false or as a shorter listing. Moves go to the platform's
 * move that never replaces a file.
 */
#include "pellor/SystemFiles.h"

#include <algorithm>

#include "platform/FileMove.h"

namespace vx::pellor {

namespace fs = std::filesystem;

bool SystemFiles::isDirectory(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

bool SystemFiles::createDirectory(const fs::path& folder) {
    std::error_code ec;
    return fs::create_directory(folder, ec);
}

std::vector<FilesPort::File> SystemFiles::list(const fs::path& folder) {
    std::vector<File> out;
    std::error_code ec;
    // A failure opening or advancing the folder ends the loop, and the entries gathered so far are
    // still returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        // An entry whose type or write time cannot be read is skipped; the rest of the folder is
        // still listed.
        if (!it->is_regular_file(e)) continue;
        const auto when = it->last_write_time(e);
        if (!e) out.push_back({it->path().filename().string(), when});
    }
    // The order is by byte value, so "B.avi" comes before "a.avi".
    std::sort(out.begin(), out.end(), [](const File& a, const File& b) { return a.name < b.name; });
    return out;
}

bool SystemFiles::exists(const fs::path& file) {
    std::error_code ec;
    // Testing the link itself means a dangling symbolic link still counts as an existing name.
    return fs::exists(fs::symlink_status(file, ec));
}

bool SystemFiles::moveNoReplace(const fs::path& from, const fs::path& to) {
    return platform::MoveFileNoReplace(from, to);
}

fs::file_time_type SystemFiles::now() {
    return fs::file_time_type::clock::now();
}

}  // namespace vx::pellor
