#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "replays/ReplaySource.h"

namespace vx {

// The file a reader works on. `wide` is set when the caller named the file by
// a UTF-16 path (the info-tip library does): the raw read then reads from the
// start only, reads no rating marker and reports a failing read to the user.
struct ReplayInput {
    explicit ReplayInput(ReplaySource& src, bool wideForm = false) : source(src), wide(wideForm) {}

    ReplaySource& source;
    bool wide = false;
    // The last bytes of the file as the rating read took them, so that the
    // C&C3 footer inside them is not read a second time.
    std::array<char, 32> tail{};
    std::size_t tailSize = 0;
    std::uint64_t tailOffset = 0;

    std::string_view tailBytes() const { return {tail.data(), tailSize}; }
};

}  // namespace vx
