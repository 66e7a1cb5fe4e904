#pragma once

#include <cstddef>
#include <string>

#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;

inline constexpr std::size_t kReplayBlockSize = 1600;

// The raw read of a replay: blocks of 1600 bytes from the start (or from
// size - limit with fromEnd) until at least the limit (quickLimit with the quick
// header check) is read or the file ends. Unless the quick header check is set,
// the rating marker in the last three bytes sets the summary's Rating. Any
// open, seek or read error gives an empty result and leaves Rating alone.
std::string ReadReplayBytes(ReplayContext& ctx, ReplayInput& input, unsigned options,
                            bool fromEnd, std::size_t quickLimit, std::size_t limit);

// Reads the rating marker alone (the readers that take no head through
// ReadReplayBytes). Nothing happens in the UTF-16-path form or on a read error.
void ReadRatingMarker(ReplayContext& ctx, ReplayInput& input);

}  // namespace vx
