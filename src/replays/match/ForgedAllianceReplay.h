#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replays/match/MatchFacts.h"

namespace vx {

// The text every Forged Alliance replay begins with.
inline constexpr std::string_view kForgedAllianceMagic = "Supreme Commander v1.5";

// One army of a Forged Alliance header, as its Lua table describes it.
struct ForgedAllianceArmy {
    std::string PlayerName;
    bool HasPlayerName = false;
    bool Human = false;
    bool Computer = false;      // an AI personality, not a civilian
    std::optional<float> Team;  // the Team number as stored
    std::optional<int> Source;  // the command source it belongs to; none for 255

    // Whether the army is one of the game's players (a human or a computer).
    bool listed() const { return Human || Computer; }
};

// A Forged Alliance header: its armies in order and where the operations begin.
struct ForgedAllianceHeader {
    BodyStatus status = BodyStatus::Read;  // Truncated or Damaged when it cannot be read
    std::size_t errorAt = 0;               // the file's size, or the offending type byte
    std::vector<ForgedAllianceArmy> armies;
    std::size_t operations = 0;
};

// Reads the header of a Forged Alliance replay (`file` as read).
ForgedAllianceHeader ReadForgedAllianceHeader(std::string_view file);

// The whole replay: the header's players, then the operations for the real
// length, actions, who quit and the chat lines.
void ReadForgedAllianceBody(std::string_view file, MatchFacts& facts);

}  // namespace vx
