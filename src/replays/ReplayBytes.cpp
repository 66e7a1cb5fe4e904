#include "replays/ReplayBytes.h"

#include "core/Numbers.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayViewHook.h"

namespace vx {

namespace {

constexpr const char* kCantRead = "Can't read replay file";

// Appends 1600-byte blocks from offset until limit bytes are in or the file ends.
bool readBlocks(ReplaySource& src, std::uint64_t offset, std::size_t limit, std::string& out) {
    while (out.size() < limit) {
        const std::size_t before = out.size();
        out.resize(before + kReplayBlockSize);
        const auto got = src.readAt(offset, out.data() + before, kReplayBlockSize);
        if (!got) return false;
        out.resize(before + *got);
        if (*got == 0) break;
        offset += *got;
    }
    return true;
}

// The rating marker: "R" and two digits at the very end of a rated replay.
// False on a read error (the rating then stays as it was).
bool readRating(ReplaySummary& rec, ReplaySource& src) {
    const auto size = src.size();
    if (!size) return false;
    if (*size <= 3) return true;
    char tail[3];
    const auto got = src.readAt(*size - 3, tail, 3);
    if (!got || *got != 3) return false;
    std::uint8_t rating = 0;
    if (tail[0] == 'R') {
        const auto n = numbers::parseInt(std::string_view(tail + 1, 2));
        if (n && *n >= 0) rating = static_cast<std::uint8_t>(*n);
    }
    rec.Rating = rating;
    return true;
}

}  // namespace

std::string ReadReplayBytes(ReplayContext& ctx, ReplayInput& input, unsigned options,
                            bool fromEnd, std::size_t quickLimit, std::size_t limit) {
    const bool quick = (options & kQuickHeaderCheck) != 0;
    const std::size_t byteLimit = quick ? quickLimit : limit;
    ReplaySource& src = input.source;
    std::string result;

    if (input.wide) {
        if (fromEnd) return result;
        if (!src.isOpen() || !readBlocks(src, 0, byteLimit, result)) {
            if (ctx.view != nullptr) ctx.view->showError(kCantRead);
            return {};
        }
        return result;
    }

    if (!src.isOpen()) return {};
    std::uint64_t offset = 0;
    std::optional<std::uint64_t> size;
    if (fromEnd) {
        size = src.size();
        if (!size || *size < byteLimit) return {};
        offset = *size - byteLimit;
    }
    result.reserve(std::max(byteLimit, kReplayBlockSize));
    if (!readBlocks(src, offset, byteLimit, result)) return {};

    if (!quick && !readRating(ctx.summary, src)) return {};
    return result;
}

void ReadRatingMarker(ReplayContext& ctx, ReplayInput& input) {
    if (!input.wide && input.source.isOpen()) readRating(ctx.summary, input.source);
}

}  // namespace vx
