/*
 * Reads and writes whole files through POSIX calls, so that reading never blocks on a pipe, device
 * or socket standing in a file's place, and writing replaces a file in one step. ReadRegularFile
 * opens without blocking, checks the opened descriptor with fstat and reads in 64 KiB chunks up to
 * a size cap; ReadRegularFileText narrows its result to optional text. ReplaceFileAtomically
 * writes the bytes to a suffixed sibling through WriteTemporarySibling, renames that over the
 * target and then calls SyncFolder on the parent, in that order. Descriptor closes every opened
 * descriptor on each return path.
 */
#include "core/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

namespace fs = std::filesystem;

// Regular is tested first, so a regular file yields an empty string; character and block devices
// share one wording, and any other type falls to the generic phrase.
std::string NonRegularFileKind(unsigned mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

namespace {

// Closes a descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A short write advances done by n and the loop writes the rest; EINTR retries, and any
        // other error returns false with errno left for the caller's message.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

RegularFileRead ReadRegularFile(const fs::path& file, std::uint64_t maxBytes) {
    RegularFileRead r;
    // O_NONBLOCK keeps open from hanging on a FIFO with no writer; the file type is checked
    // afterwards with fstat on this same descriptor.
    Descriptor d{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    struct stat st {};
    if (d.fd < 0) {
        const int error = errno;
        r.missing = error == ENOENT || error == ENOTDIR;
        // A socket cannot be opened at all; say what it is rather than ENXIO.
        if (!r.missing && ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            r.why = "is " + NonRegularFileKind(st.st_mode) + ", not a regular file";
        } else {
            r.why = std::strerror(error);
        }
        return r;
    }
    if (::fstat(d.fd, &st) != 0) {
        r.why = std::strerror(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.why = "is " + NonRegularFileKind(st.st_mode) + ", not a regular file";
        return r;
    }
    // The size fstat reports is checked first; the read loop checks again, because the file can
    // grow while it is being read.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        r.why = "is larger than " + std::to_string(maxBytes) + " bytes";
        return r;
    }
    r.bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(d.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.why = std::strerror(errno);
            // Partial content is dropped, so bytes is empty whenever ok is false.
            r.bytes.clear();
            return r;
        }
        if (n == 0) break;
        // Example: maxBytes 100, 96 bytes read so far, and the next read returns 8: 104 > 100, so
        // the read fails even though fstat reported a smaller size.
        if (r.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            r.why = "is larger than " + std::to_string(maxBytes) + " bytes";
            r.bytes.clear();
            return r;
        }
        r.bytes.append(buf, static_cast<std::size_t>(n));
    }
    r.ok = true;
    return r;
}

std::optional<std::string> ReadRegularFileText(const fs::path& file) {
    RegularFileRead r = ReadRegularFile(file);
    if (!r.ok) return std::nullopt;
    return std::move(r.bytes);
}

fs::path WriteTemporarySibling(const fs::path& file, std::string_view bytes, std::string_view suffix, std::string& why) {
    const fs::path temp = file.string() + std::string(suffix);
    // Whatever stands at the temporary name (a file left by a crash, or a
    // pipe someone put there) goes; the new file is made afresh.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        why = "cannot remove " + temp.string() + ": " + std::strerror(errno);
        return {};
    }
    // O_EXCL with O_NOFOLLOW makes open fail rather than reuse anything at the name, a symbolic
    // link included, that appeared after the unlink.
    Descriptor d{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)};
    if (d.fd < 0) {
        why = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return {};
    }
    if (!writeAll(d.fd, bytes) || ::fsync(d.fd) != 0) {
        // The message is built before the unlink, so errno still describes the failed write or
        // fsync; the partial temporary is then removed.
        why = "cannot write " + temp.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

void SyncFolder(const fs::path& folder) {
    // An empty parent path, as for a bare file name, means the current folder; failures to open or
    // to sync are ignored.
    Descriptor d{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}

std::string ReplaceFileAtomically(const fs::path& file, std::string_view bytes) {
    std::string why;
    const fs::path temp = WriteTemporarySibling(file, bytes, ".tmp", why);
    if (temp.empty()) return why;
    // On failure the temporary is unlinked and the target keeps its old content.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        why = "cannot replace " + file.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return why;
    }
    // Runs after the rename, so the new directory entry reaches the disk, not only the file data.
    SyncFolder(file.parent_path());
    return {};
}

}  // namespace vx
