#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vx::platform {

// An exclusive advisory lock on a file, held until the object goes (or the
// process ends, however it ends). The holder writes a line naming itself
// into the file, so that one who finds it taken can say by whom.
class FileLock final {
public:
    struct Attempt {
        std::unique_ptr<FileLock> lock;  // set when taken
        std::string holder;              // else what the holder wrote, when it could be read
        std::string error;               // else why the file could not be used at all
    };
    // Tries to take the lock on file (made when missing), again and again
    // until waitMs have passed (0: one try); owner is written into the file.
    static Attempt take(const std::filesystem::path& file, const std::string& owner, int waitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    explicit FileLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace vx::platform
