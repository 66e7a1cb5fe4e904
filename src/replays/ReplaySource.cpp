#include "replays/ReplaySource.h"

#include "core/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

namespace {

ReadResult notRegular(unsigned mode) {
    return ReadResult::NotAReplay("is " + NonRegularFileKind(mode) + ", not a replay file");
}

ReadResult openFailure(const std::string& path, int error) {
    if (error == ENOENT || error == ENOTDIR) return ReadResult::Missing("no such file");
    // A socket cannot be opened at all (ENXIO): name what stands there.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notRegular(st.st_mode);
    return ReadResult::Unreadable(std::strerror(error));
}

}  // namespace

FileReplaySource::FileReplaySource(const std::string& path) {
    if (path.empty()) {
        m_open = ReadResult::Missing("no file name");
        return;
    }
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        m_open = openFailure(path, errno);
        return;
    }
    // Opening without blocking returns at once even for a pipe that has no
    // writer; nothing but a regular file is read.
    struct stat st {};
    const bool statOk = ::fstat(m_fd, &st) == 0;
    if (!statOk || !S_ISREG(st.st_mode)) {
        m_open = statOk ? notRegular(st.st_mode) : ReadResult::Unreadable(std::strerror(errno));
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_open = ReadResult::Valid();
}

FileReplaySource::~FileReplaySource() {
    release();
}

void FileReplaySource::release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

std::optional<std::uint64_t> FileReplaySource::size() {
    if (m_fd < 0) return std::nullopt;
    return m_size;
}

std::optional<std::size_t> FileReplaySource::readAt(std::uint64_t offset, char* buf, std::size_t n) {
    if (m_fd < 0) return std::nullopt;
    std::size_t done = 0;
    // Whole requests: a regular file gives short reads only at its end or
    // when a signal comes in.
    while (done < n) {
        const ssize_t got = ::pread(m_fd, buf + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            m_readFailed = true;
            return std::nullopt;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::optional<std::size_t> MemoryReplaySource::readAt(std::uint64_t offset, char* buf,
                                                      std::size_t n) {
    if (offset >= m_bytes.size()) return 0;
    const std::size_t got = std::min<std::size_t>(n, m_bytes.size() - offset);
    std::memcpy(buf, m_bytes.data() + offset, got);
    return got;
}

}  // namespace vx
