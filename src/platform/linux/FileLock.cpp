/*
 * An exclusive flock on a lock file, retried until a wait runs out. The winner writes its owner
 * line into the file, and a loser reads that line back to name the holder. The lock lasts as long
 * as the FileLock that take returns.
 */
#include "platform/FileLock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::platform {

namespace {

std::string holderOf(int fd) {
    char buf[256];
    // Only the first line of up to 255 bytes is read as the holder's name.
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string text(buf, static_cast<std::size_t>(n));
    text = text.substr(0, text.find('\n'));
    return text;
}

}  // namespace

FileLock::Attempt FileLock::take(const std::filesystem::path& file, const std::string& owner, int waitMs) {
    Attempt a;
    // O_NOFOLLOW and the regular-file test below keep the lock off links, folders and devices.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        a.error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return a;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        a.error = file.string() + " is not a regular file";
        return a;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            a.error = "cannot lock " + file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return a;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // Timing out leaves error empty and lock null, with holder set to whoever wrote the
            // file last.
            a.holder = holderOf(fd);
            ::close(fd);
            return a;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string line = owner + "\n";
    // The old owner line is cut away first, so a shorter name leaves no tail.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, line.data(), line.size(), 0);
    }
    a.lock.reset(new FileLock(fd));
    return a;
}

FileLock::~FileLock() {
    if (m_fd >= 0) {
        // Nobody holds it: an old owner's line would mislead the next reader.
        [[maybe_unused]] const int truncated = ::ftruncate(m_fd, 0);
        ::close(m_fd);
    }
}

}  // namespace vx::platform
