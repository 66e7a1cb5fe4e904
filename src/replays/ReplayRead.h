#pragma once

#include <array>

#include "replays/ReadResult.h"
#include "replays/ReplaySummary.h"

namespace vx {

// Everything one replay read produces: how it ended, the summary and the
// random choices revealed from the game seed. Each read starts from an empty
// one, so nothing of an earlier read can show through; callers that show or
// keep a replay keep this value.
struct ReplayRead {
    ReadResult result;
    ReplaySummary summary;
    std::array<bool, kSlotCount> RevealedRandom{};  // slots whose random faction was revealed
    bool RevealMarker = false;

    bool valid() const { return result.valid(); }
};

}  // namespace vx
