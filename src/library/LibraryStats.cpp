#include "library/LibraryStats.h"

#include <cstdio>

#include "core/Text.h"
#include "library/LibraryQuery.h"
#include "library/ReplayLibrary.h"
#include "replays/GameCatalogue.h"

namespace vx {

LibraryStats ComputeLibraryStats(ReplayLibrary& library, const GameCatalogue& games, const StatsRequest& request,
                                 const std::function<bool(const ReplaySummary& replay, int slot)>& listed) {
    LibraryStats stats;
    const bool onePlayer = request.uid || request.name;
    const std::string nameKey = request.name ? PlayerNameKey(*request.name) : std::string();
    auto isThePlayer = [&](const PlayerSlot& p) {
        if (p.Kind == 'X') return false;
        if (request.uid) return !p.Uid.empty() && text::iequals(p.Uid, *request.uid);
        return PlayerNameKey(p.Name) == nameKey;
    };
    library.forEachReplay(request.games, [&](const LibraryEntry& e) {
        const ReplaySummary& s = e.read.summary;
        const GameClass& game = games[s.Game];
        int slot = -1;
        if (onePlayer) {
            for (std::size_t i = 0; i < s.Players.size() && slot < 0; ++i) {
                if (isThePlayer(s.Players[i])) slot = static_cast<int>(i);
            }
            if (slot < 0) return;
        }
        ++stats.games;
        if (s.Length > 0) stats.seconds += s.Length;
        ++stats.maps[MapName(s)];
        if (const auto day = PlayedDay(s)) {
            char month[16];
            std::snprintf(month, sizeof month, "%04d-%02d", *day / 10000, (*day / 100) % 100);
            ++stats.months[month];
        }
        bool flagged = false;
        for (std::size_t i = 0; i < s.Players.size(); ++i) {
            const PlayerSlot& p = s.Players[i];
            if (p.Kind == 'X') continue;
            if (listed && p.Kind == 'H' && !flagged && listed(s, static_cast<int>(i))) flagged = true;
            if (!onePlayer) {
                ++stats.factions[game.factionName(p.Faction)];
                continue;
            }
            if (static_cast<int>(i) == slot) {
                ++stats.factions[game.factionName(p.Faction)];
                continue;
            }
            if (p.Kind != 'H' || isThePlayer(p)) continue;
            const PlayerSlot& me = s.Players[static_cast<std::size_t>(slot)];
            const bool sameTeam = me.Team >= 0 && p.Team == me.Team;
            ++(sameTeam ? stats.teammates : stats.opponents)[p.Name];
        }
        if (flagged) ++stats.flagged;
    });
    return stats;
}

}  // namespace vx
