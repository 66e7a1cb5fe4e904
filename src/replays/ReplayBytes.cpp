/*
 * Reads the raw bytes of a replay through its ReplaySource: a slice from the start or the end in
 * whole 1600-byte blocks, the file's last bytes, and the three-byte rating marker, which it can
 * also append. The rating read keeps the last bytes in ReplayInput.tail along with their offset.
 * ReadReplayTail then cuts later end reads from that copy when they fall inside it.
 */
#include "replays/ReplayBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Numbers.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplaySummary.h"

namespace vx {

namespace {


// What reading 1600-byte blocks from offset until limit bytes are in (or the
// file ends) gathers, taken with one request: whole blocks up to the limit.
bool readBlocks(ReplaySource& src, std::uint64_t offset, std::size_t limit, std::string& out) {
    if (limit == 0) return true;
    // Rounds up to whole blocks, so a limit of 2000 asks for 3200 bytes; a 2500-byte file read
    // from 0 then gives 2500.
    const std::size_t blocks = (limit + kReplayBlockSize - 1) / kReplayBlockSize;
    out.resize(blocks * kReplayBlockSize);
    const auto got = src.readAt(offset, out.data(), out.size());
    if (!got) {
        out.clear();
        return false;
    }
    out.resize(*got);
    return true;
}

// Bytes read from the end at once: the rating marker and the C&C3 footer.
constexpr std::size_t kTailBytes = sizeof(ReplayInput::tail);

// The rating marker: "R" and two digits at the very end of a rated replay.
// False on a read error (the rating then stays as it was). The last bytes
// read for it stay in input.tail.
bool readRating(ReplaySummary& rec, ReplayInput& input) {
    ReplaySource& src = input.source;
    const auto size = src.size();
    if (!size) return false;
    if (*size <= 3) return true;
    // Takes at most the last 32 bytes: a 100-byte file is read from 68 for 32 bytes, and a 20-byte
    // file from 0 for all 20.
    const std::uint64_t offset = *size > kTailBytes ? *size - kTailBytes : 0;
    const auto wanted = static_cast<std::size_t>(*size - offset);
    const auto got = src.readAt(offset, input.tail.data(), wanted);
    if (!got || *got != wanted) {
        input.tailSize = 0;
        return false;
    }
    input.tailSize = wanted;
    input.tailOffset = offset;
    const std::string_view marker = input.tailBytes().substr(wanted - 3);
    std::uint8_t rating = 0;
    if (marker[0] == 'R') {
        const auto n = numbers::parseInt(marker.substr(1, 2));
        // Anything but R followed by two characters that parse as a non-negative number leaves 0,
        // so each successful read overwrites Rating; R07 gives 7.
        if (n && *n >= 0) rating = static_cast<std::uint8_t>(*n);
    }
    rec.Rating = rating;
    return true;
}

}  // namespace

std::string ReadReplayBytes(ReplayInput& input, ReplaySummary& rec,
                            unsigned options, bool fromEnd, std::size_t quickLimit,
                            std::size_t limit) {
    const bool quick = (options & kQuickHeaderCheck) != 0;
    const std::size_t byteLimit = quick ? quickLimit : limit;
    ReplaySource& src = input.source;
    std::string result;

    // The UTF-16-path form reads only from offset 0 and skips the rating; an end read asked for in
    // this form gives an empty result.
    if (input.wide) {
        if (fromEnd) return result;
        if (!src.isOpen() || !readBlocks(src, 0, byteLimit, result)) return {};
        return result;
    }

    if (!src.isOpen()) return {};
    std::uint64_t offset = 0;
    if (fromEnd) {
        const auto size = src.size();
        if (!size || *size < byteLimit) return {};
        offset = *size - byteLimit;
    }
    if (!readBlocks(src, offset, byteLimit, result)) return {};

    // A failed rating read also throws away the head that was already read.
    if (!quick && (options & kNoRatingMarker) == 0 && !readRating(rec, input)) return {};
    return result;
}

std::string ReadReplayTail(ReplayInput& input, std::size_t count) {
    ReplaySource& src = input.source;
    std::string result;
    if (input.wide || !src.isOpen()) return result;
    const auto size = src.size();
    if (!size || *size < count) return result;
    const std::uint64_t offset = *size - count;
    // When the range starts inside the kept copy, it is cut from the copy. With the copy at 68 of
    // a 100-byte file, a count of 10 starts at 90, which is copy byte 22.
    if (input.tailSize > 0 && offset >= input.tailOffset) {
        return std::string(input.tailBytes().substr(static_cast<std::size_t>(offset - input.tailOffset)));
    }
    readBlocks(src, offset, count, result);
    return result;
}

void ReadRatingMarker(ReplayInput& input, ReplaySummary& rec) {
    if (!input.wide && input.source.isOpen()) readRating(rec, input);
}

std::string AppendRatingMarker(const std::string& path, int rating) {
    if (rating < 1 || rating > 10) return "rating out of range";
    char marker[4];
    std::snprintf(marker, sizeof marker, "R%02d", rating);
    // O_NONBLOCK keeps the open from waiting on a named pipe; the fstat below then refuses
    // anything but a regular file before a byte is written.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    std::string error;
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
    } else {
        std::size_t done = 0;
        // Retries on EINTR and carries on after a partial write; a write of zero bytes is reported
        // as EIO.
        while (done < 3) {
            const ssize_t n = ::write(fd, marker + done, 3 - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = std::strerror(n < 0 ? errno : EIO);
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    // A close error is reported only when nothing failed earlier.
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    return error;
}

}  // namespace vx
