#include "replays/TeamOrder.h"

#include <algorithm>
#include <utility>

namespace vx {

bool IsShownPlayer(const PlayerSlot& slot) {
    return slot.Kind != 'X' && slot.Faction != -2;
}

void SortSlotsByTeam(std::array<PlayerSlot, kSlotCount>& slots) {
    for (std::size_t c = 0; c < slots.size(); ++c) {
        for (std::size_t j = c + 1; j < slots.size(); ++j) {
            if (slots[c].Kind != 'X' && slots[j].Kind != 'X' && slots[j].Team < slots[c].Team) {
                std::swap(slots[c], slots[j]);
            }
        }
    }
}

TeamRange ShownTeamRange(const std::array<PlayerSlot, kSlotCount>& slots) {
    TeamRange range;
    int lowest = 20;
    int highest = -2;
    for (const PlayerSlot& p : slots) {
        if (!IsShownPlayer(p)) continue;
        lowest = std::min<int>(lowest, p.Team);
        highest = std::max<int>(highest, p.Team);
        if (!range.first) range.first = p.Team;
    }
    if (range.first) {
        range.lowest = lowest;
        range.highest = highest;
    }
    return range;
}

}  // namespace vx
