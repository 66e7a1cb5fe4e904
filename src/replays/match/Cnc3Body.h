#pragma once

#include <string_view>

#include "replays/match/MatchFacts.h"

namespace vx {

// Reads the chunks of a C&C3 replay (`file` as read) for its real length:
// Body, BodyError and Frames. Its orders are not told apart, so nobody's
// actions are counted and nobody is seen to leave.
void ReadCnc3Body(std::string_view file, MatchFacts& facts);

}  // namespace vx
