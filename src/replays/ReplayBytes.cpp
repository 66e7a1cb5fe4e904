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

    if (!quick) {
        if (!size) size = src.size();
        if (!size) return {};
        if (*size > 3) {
            char tail[3];
            const auto got = src.readAt(*size - 3, tail, 3);
            if (!got || *got != 3) return {};
            std::uint8_t rating = 0;
            if (tail[0] == 'R') {
                const auto n = numbers::parseInt(std::string_view(tail + 1, 2));
                if (n && *n >= 0) rating = static_cast<std::uint8_t>(*n);
            }
            ctx.summary.Rating = rating;
        }
    }
    return result;
}

}  // namespace vx
