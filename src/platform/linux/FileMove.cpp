#include "platform/FileMove.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <unistd.h>

namespace vx::platform {

namespace fs = std::filesystem;

bool MoveFileNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    const int err = errno;
    std::error_code ec;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace flag: test, then rename.
        if (fs::exists(to, ec)) return false;
        fs::rename(from, to, ec);
        return !ec;
    }
    if (err != EXDEV) return false;
    // Another file system: copy, then remove the original once the copy is whole.
    if (!fs::copy_file(from, to, fs::copy_options::none, ec)) return false;
    if (!fs::remove(from, ec)) {
        fs::remove(to, ec);
        return false;
    }
    return true;
}

std::string CopyFileNoReplace(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec)) return "exists";
    const fs::path part = to.parent_path() / (".~" + to.filename().string() + ".part");
    fs::remove(part, ec);
    if (!fs::copy_file(from, part, fs::copy_options::none, ec)) return ec.message();
    if (::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    const int err = errno;
    std::string reason;
    if (err == EINVAL || err == ENOSYS) {
        // No no-replace flag here: a hard link refuses an existing name too.
        if (::link(part.c_str(), to.c_str()) == 0) {
            fs::remove(part, ec);
            return {};
        }
        reason = errno == EEXIST ? "exists" : std::strerror(errno);
    } else {
        reason = err == EEXIST ? "exists" : std::strerror(err);
    }
    fs::remove(part, ec);
    return reason;
}

}  // namespace vx::platform
