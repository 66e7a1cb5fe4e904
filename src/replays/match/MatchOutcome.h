#pragma once

#include "replays/match/MatchFacts.h"

namespace vx {

// Splits the listed players into sides and settles the game from who left
// and when: Decided, Winners, Reason and every player's Result. A game is
// decided only when the leave times prove it; otherwise the results stay
// "unknown" (and "lost" only for a side that left while another played on).
void DecideMatch(MatchFacts& facts);

}  // namespace vx
