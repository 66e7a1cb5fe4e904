/*
 * Orders and measures player slots by team. SortSlotsByTeam applies the permutation from
 * SlotOrderByTeam, and ShownTeamRange reports the teams of slots IsShownPlayer accepts.
 */
#include "replays/TeamOrder.h"

#include <algorithm>
#include <utility>

namespace vx {

bool IsShownPlayer(const PlayerSlot& slot) {
    return slot.Kind != 'X' && slot.Faction != -2;
}

std::array<int, kSlotCount> SlotOrderByTeam(const std::array<PlayerSlot, kSlotCount>& slots) {
    std::array<int, kSlotCount> order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const auto at = [&](std::size_t place) -> const PlayerSlot& {
        return slots[static_cast<std::size_t>(order[place])];
    };
    // Each place is compared with every later one and swapped when both are occupied and the later
    // team is lower. Empty slots never move and keep their places. Equal teams may change order.
    for (std::size_t c = 0; c < order.size(); ++c) {
        for (std::size_t j = c + 1; j < order.size(); ++j) {
            if (at(c).Kind != 'X' && at(j).Kind != 'X' && at(j).Team < at(c).Team) {
                std::swap(order[c], order[j]);
            }
        }
    }
    return order;
}

void SortSlotsByTeam(std::array<PlayerSlot, kSlotCount>& slots) {
    const std::array<int, kSlotCount> order = SlotOrderByTeam(slots);
    // The copy is needed because order indexes the unsorted slots.
    const std::array<PlayerSlot, kSlotCount> unsorted = slots;
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = unsorted[static_cast<std::size_t>(order[i])];
}

TeamRange ShownTeamRange(const std::array<PlayerSlot, kSlotCount>& slots) {
    TeamRange range;
    int lowest = 20;
    int highest = -2;
    for (const PlayerSlot& p : slots) {
        if (!IsShownPlayer(p)) continue;
        lowest = std::min<int>(lowest, p.Team);
        highest = std::max<int>(highest, p.Team);
        // first is the team of the first shown slot. lowest and highest are set only when such a
        // slot exists.
        if (!range.first) range.first = p.Team;
    }
    if (range.first) {
        range.lowest = lowest;
        range.highest = highest;
    }
    return range;
}

}  // namespace vx
