#pragma once

#include <cstdint>
#include <string>

#include "replays/match/MatchFacts.h"

namespace vx {

// Seconds as a clock: "7:05", "12:34", "1:02:03".
std::string ClockText(std::uint64_t seconds);
// The result in one line: "Won: Alpha, Bravo — one side remains" or
// "Result unknown: several sides remain".
std::string MatchResultLine(const MatchFacts& facts);
// How the player left: "Left at 12:34 (quit)"; empty when he did not.
std::string LeaveLine(const MatchFacts& facts, const MatchPlayer& player);
// The name of the listed player in a slot ("Slot N" when none is listed there).
std::string PlayerNameAt(const MatchFacts& facts, int slot);

}  // namespace vx
