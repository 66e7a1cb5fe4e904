#pragma once

#include <cstddef>
#include <string>

#include "replays/ReplayInput.h"

namespace vx {

struct ReplaySummary;

inline constexpr std::size_t kReplayBlockSize = 1600;

// The raw read of a replay: blocks of 1600 bytes from the start (or from
// size - limit with fromEnd) until at least the limit (quickLimit with the quick
// header check) is read or the file ends. Unless the quick header check is set,
// the rating marker in the last three bytes sets rec.Rating. Any open, seek or
// read error gives an empty result and leaves Rating alone.
std::string ReadReplayBytes(ReplayInput& input, ReplaySummary& rec,
                            unsigned options, bool fromEnd, std::size_t quickLimit,
                            std::size_t limit);

// The last count bytes of the file without the rating marker (which the head
// read has taken already); empty in the UTF-16-path form, on a read error or
// when the file is shorter.
std::string ReadReplayTail(ReplayInput& input, std::size_t count);

// Reads the rating marker alone (the readers that take no head through
// ReadReplayBytes). Nothing happens in the UTF-16-path form or on a read error.
void ReadRatingMarker(ReplayInput& input, ReplaySummary& rec);

// Appends the rating marker ("R" and two digits) for a rating of 1 to 10 to
// the replay file. Only a regular file is written, and the open never waits.
// Empty on success, else the system's reason.
std::string AppendRatingMarker(const std::string& path, int rating);

}  // namespace vx
