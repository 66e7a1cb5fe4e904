#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vx {

class GameCatalogue;
class ReplayLibrary;
struct ReplaySummary;

// Whose games the statistics count: everybody's, or one player's by identity
// or (for games without identities) by name.
struct StatsRequest {
    std::vector<int> games;         // catalogue indexes
    std::optional<std::string> uid;   // case-blind
    std::optional<std::string> name;  // case-blind, a "{n}" suffix ignored
};

// What the library says about a player's (or everybody's) games. Who won is
// not in a replay, so nothing here needs it.
struct LibraryStats {
    std::size_t games = 0;
    long long seconds = 0;                        // the games' lengths added up (unknown counts 0)
    std::map<std::string, std::size_t> factions;  // the player's factions (everybody's without a player)
    std::map<std::string, std::size_t> maps;
    std::map<std::string, std::size_t> opponents;  // humans not in the player's team
    std::map<std::string, std::size_t> teammates;  // humans in the player's team
    std::map<std::string, std::size_t> months;     // "YYYY-MM"
    std::size_t flagged = 0;                       // games with a player on a list
};

// listed: whether the player in a slot of a replay is on its game's
// map-hacker or special list.
LibraryStats ComputeLibraryStats(ReplayLibrary& library, const GameCatalogue& games, const StatsRequest& request,
                                 const std::function<bool(const ReplaySummary& replay, int slot)>& listed);

}  // namespace vx
