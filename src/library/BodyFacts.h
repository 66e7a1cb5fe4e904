#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "replays/ReplaySummary.h"
#include "replays/match/MatchFacts.h"

namespace vx {

// What a replay's body says that searches and statistics use, per slot of
// the header (the library keeps these in its index; a folder search reads
// them from the file): the real length, each player's result and APM.
struct BodyFacts {
    bool read = false;              // the body was read (also when it stopped early)
    bool actionsKnown = false;      // APM counted (not for C&C3)
    std::uint64_t realTenths = 0;   // real length in tenths of a second
    bool decided = false;
    // By slot of the header; unset for slots the body does not list.
    std::array<std::optional<PlayerResult>, kSlotCount> results{};
    std::array<std::optional<std::uint64_t>, kSlotCount> apmTenths{};

    bool operator==(const BodyFacts&) const = default;
};

// The body facts of a replay's match facts.
BodyFacts BodyFactsOf(const MatchFacts& facts);

}  // namespace vx
