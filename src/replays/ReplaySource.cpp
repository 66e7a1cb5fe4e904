#include "replays/ReplaySource.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

FileReplaySource::FileReplaySource(const std::string& path) {
    if (path.empty()) return;
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0) {
        m_exists = true;
        return;
    }
    // Found but not readable still counts as found: the read then fails.
    m_exists = errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG && errno != ELOOP;
}

FileReplaySource::~FileReplaySource() {
    release();
}

void FileReplaySource::release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

std::optional<std::uint64_t> FileReplaySource::size() {
    if (m_size) return m_size;
    if (m_fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    m_size = static_cast<std::uint64_t>(st.st_size);
    return m_size;
}

std::optional<std::size_t> FileReplaySource::readAt(std::uint64_t offset, char* buf, std::size_t n) {
    if (m_fd < 0) return std::nullopt;
    for (;;) {
        const ssize_t got = ::pread(m_fd, buf, n, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return std::nullopt;
    }
}

std::optional<std::size_t> MemoryReplaySource::readAt(std::uint64_t offset, char* buf,
                                                      std::size_t n) {
    if (offset >= m_bytes.size()) return 0;
    const std::size_t got = std::min<std::size_t>(n, m_bytes.size() - offset);
    std::memcpy(buf, m_bytes.data() + offset, got);
    return got;
}

}  // namespace vx
