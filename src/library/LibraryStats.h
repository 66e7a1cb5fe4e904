#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vx {

class GameCatalogue;
class ReplayLibrary;

// Whose games the statistics count: everybody's, or one player's by identity
// or (for games without identities) by name.
struct StatsRequest {
    std::vector<int> games;         // catalogue indexes
    std::optional<std::string> uid;   // case-blind
    std::optional<std::string> name;  // case-blind, a "{n}" suffix ignored

    bool onePlayer() const { return uid.has_value() || name.has_value(); }
};

// Games won and lost.
struct WinLoss {
    std::size_t wins = 0;
    std::size_t losses = 0;

    bool operator==(const WinLoss&) const = default;
};

// What the library says about a player's (or everybody's) games. A result
// counts only where the game's body proves it (as the match facts give it).
struct LibraryStats {
    std::size_t games = 0;
    long long seconds = 0;                        // the games' lengths added up (unknown counts 0)
    std::map<std::string, std::size_t> factions;  // the player's factions (everybody's without a player)
    std::map<std::string, std::size_t> maps;
    std::map<std::string, std::size_t> opponents;  // humans not in the player's team
    std::map<std::string, std::size_t> teammates;  // humans in the player's team
    std::map<std::string, std::size_t> months;     // "YYYY-MM"
    std::size_t flagged = 0;                       // games with a player on a list

    // The player's results: won, lost, anything else (a body not read included).
    std::size_t wins = 0;
    std::size_t losses = 0;
    std::size_t unknown = 0;
    // Without a player: games with and without a decided result.
    std::size_t decided = 0;
    std::size_t undecided = 0;
    // Wins and losses per faction (the player's, or every player's of it),
    // and with a player per map, opponent (head to head) and month.
    std::map<std::string, WinLoss> factionResults;
    std::map<std::string, WinLoss> mapResults;
    std::map<std::string, WinLoss> opponentResults;
    std::map<std::string, WinLoss> monthResults;
    // APM in tenths: the average over the games (the player's, or every
    // human's who is not an observer) whose body counted the actions; per
    // month with a player, per faction without.
    std::optional<std::uint64_t> apmTenths;
    std::map<std::string, std::uint64_t> apmMonthsTenths;
    std::map<std::string, std::uint64_t> apmFactionsTenths;
    // The player's longest runs of wins and of losses in played order (a
    // game without a win or a loss ends a run).
    std::size_t longestWins = 0;
    std::size_t longestLosses = 0;

    // 100 x wins / (wins + losses) in tenths, halves up; nullopt without either.
    std::optional<std::uint64_t> winRateTenths() const;

    bool operator==(const LibraryStats&) const = default;
};

// The identities on the games' map-hacker and special lists: (game, UID in
// upper case).
using ListedUids = std::vector<std::pair<int, std::string>>;

// The statistics from the index's columns (no read is decoded).
LibraryStats ComputeLibraryStats(ReplayLibrary& library, const GameCatalogue& games, const StatsRequest& request,
                                 const ListedUids& listed);

}  // namespace vx
