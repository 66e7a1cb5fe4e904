#pragma once

#include <array>
#include <optional>

#include "replays/ReplaySummary.h"

namespace vx {

// Whether a slot is a player the names and tips show: not empty, not an observer.
bool IsShownPlayer(const PlayerSlot& slot);

// Orders the slots by team with a plain exchange sort, as the replay names
// and the info tips list them; empty slots keep their places.
void SortSlotsByTeam(std::array<PlayerSlot, kSlotCount>& slots);
// The same order as slot indexes: entry i names the slot that sorts to place i.
std::array<int, kSlotCount> SlotOrderByTeam(const std::array<PlayerSlot, kSlotCount>& slots);

// The teams of the players shown: smallest, largest and the first one in
// slot order. Observers take no part, so an observer on a team of its own
// does not turn a free-for-all into a team game.
struct TeamRange {
    int lowest = 0;
    int highest = 0;
    std::optional<int> first;  // none when nobody is shown

    bool singleTeam() const { return lowest == highest; }
};
TeamRange ShownTeamRange(const std::array<PlayerSlot, kSlotCount>& slots);

}  // namespace vx
