#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "replays/match/MatchFacts.h"

namespace vx {

// Where the first chunk of a Generals, Zero Hour or BFME family replay
// begins: after the game-setup text, the recorder's index text and the fixed
// block (with the custom-hero block of the BFME family); nullopt when that
// runs past the end of the bytes.
std::optional<std::size_t> SageFirstChunk(std::string_view file, int game,
                                          std::size_t listedPlayers);

// Reads the chunks of such a replay to the end of `file` (the file as read)
// into facts, whose Players come listed from the header: Body, BodyError,
// Frames, each player's actions and how he left (quit, dropped, or silent
// when his heartbeats stop), and the beacon texts. Results are not settled
// here (see DecideMatch).
void ReadSageBody(std::string_view file, int game, MatchFacts& facts);

}  // namespace vx
