#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replays/ForgedAllianceHeader.h"
#include "replays/match/MatchFacts.h"

namespace vx {

// The whole replay: the header's players, then the operations for the real
// length, actions, who quit and the chat lines.
void ReadForgedAllianceBody(std::string_view file, MatchFacts& facts);

}  // namespace vx
