#pragma once

#include <optional>
#include <set>
#include <vector>
#include <string>

namespace vx {

struct GameClass;

// What a search looks for: the game, and any number of criteria that must all
// hold (the Find window sets exactly one). Every set criterion is tested as
// the Find window tests its group.
struct SearchCriteria {
    int game = 0;  // catalogue index: only replays of this game are found

    // By faction: full faction names as the window lists them ("Random"
    // included). restrict: every player's faction must be checked, else one is enough.
    struct Factions {
        std::set<std::string> checked;
        bool restrict = false;
    };
    std::optional<Factions> factions;
    // By UID mask: "?" is any character; padded on the left with "0" to 8.
    std::optional<std::string> uidMask;
    // By player name: a pattern with "*" and "?", case-blind.
    std::optional<std::string> namePattern;
    // By game type: the exact text ("2v2").
    std::optional<std::string> gameType;
    // By rating: from the value to 10, or from 0 to the value when below.
    struct Rating {
        int value = 5;
        bool below = false;
    };
    std::optional<Rating> rating;

    bool empty() const { return !factions && !uidMask && !namePattern && !gameType && !rating; }
    // Whether a read must take the rating marker.
    bool needsRating() const { return rating.has_value(); }
};

// The factions of a game as the Find window lists them: the faction names in
// table order without empty entries and without "Observer".
std::vector<std::string> SearchableFactions(const GameClass& game);

}  // namespace vx
