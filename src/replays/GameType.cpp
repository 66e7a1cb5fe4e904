/*
 * Counts the players per team and joins the counts with "v".
 */
#include "replays/GameType.h"

#include <array>

#include "core/Text.h"
#include "replays/ReplaySummary.h"

namespace vx {

std::string BuildGameType(const ReplaySummary& rec) {
    std::array<int, 5> counts{};  // teams -1..3
    for (const PlayerSlot& slot : rec.Players) {
        if (slot.Kind == 'X' || slot.Faction == -2) continue;
        if (slot.Team >= -1 && slot.Team <= 3) ++counts[static_cast<std::size_t>(slot.Team + 1)];
    }
    std::string type;
    // Example: two teamless players and two on team 0 give "1v1v2v"; the trailing "v" becomes a
    // blank and is trimmed, leaving "1v1v2".
    for (int i = 0; i < counts[0]; ++i) type += "1v";
    for (std::size_t team = 1; team < counts.size(); ++team) {
        if (counts[team] > 0) type += std::to_string(counts[team]) + "v";
    }
    if (!type.empty()) {
        type.back() = ' ';
        type = text::trim(type);
    }
    return type;
}

}  // namespace vx
