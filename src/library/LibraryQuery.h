#pragma once

#include <optional>
#include <string>
#include <vector>

#include "replays/match/MatchFacts.h"
#include "search/SearchCriteria.h"

namespace vx {

class GameCatalogue;
struct BodyFacts;
struct ReplayRead;
struct ReplaySummary;

// A search over the library: the Find window's criteria with the same
// meaning, for one or several games, and the library's own. Every criterion
// set must hold; a criterion with several values holds when one of them does.
struct LibraryQuery {
    std::vector<int> games;  // catalogue indexes; a replay of any of them
    // The Find criteria; its game is ignored (the replay's own is used).
    SearchCriteria find;
    // A player of any slot (human or computer) by name: "*" and "?", case-blind.
    std::vector<std::string> players;
    // A player of any slot by identity, exactly (case-blind).
    std::vector<std::string> uids;
    // The map's name ("*" and "?", case-blind), without the game's code.
    std::vector<std::string> maps;
    // Played from / until this day (YYYYMMDD, both included); a replay
    // without a date meets neither.
    std::optional<int> after;
    std::optional<int> before;
    // Length in seconds (both included); a replay of unknown length meets neither.
    std::optional<int> minLength;
    std::optional<int> maxLength;
    bool subfolders = true;

    // What the replay's body says (see BodyFacts). The player they are about
    // is the one of players/uids when given: a slot that meets them; else
    // any human who is not an observer.
    // The player's result: won, lost, or unknown (anything else, a body
    // that was not read included). Needs players or uids.
    std::optional<PlayerResult> result;
    // APM in tenths, both included; a body without counted actions meets neither.
    std::optional<std::uint64_t> minApmTenths;
    std::optional<std::uint64_t> maxApmTenths;
    // The real length in seconds, both included; an unread body meets neither.
    std::optional<int> minRealLength;
    std::optional<int> maxRealLength;
    // From the header: the number of players who are not observers, and
    // whether games with only one human (not an observer) are left out.
    std::optional<int> playerCount;
    bool hideSingleHuman = false;

    // Whether there is nothing to search by.
    bool empty() const;
    // Whether a criterion needs the replay's body.
    bool needsBody() const;
};

// Whether a read replay is a find of the query (the replay's game among the
// query's, and every criterion met). body: what the replay's body says; may
// be null when the query needs no body.
bool MatchesLibraryQuery(const LibraryQuery& query, const ReplayRead& read, const GameCatalogue& games,
                         const BodyFacts* body = nullptr);

// Players of a summary who are not observers, and the humans among them.
int PlayersWithoutObservers(const ReplaySummary& summary);
int HumansWithoutObservers(const ReplaySummary& summary);

// The day a replay was played, as YYYYMMDD, from its date text ("M/D/YYYY",
// "YYYY-MM-DD" or "D.M.YYYY"); nullopt without a readable date.
std::optional<int> PlayedDay(const ReplaySummary& summary);
// Day and minute as one sortable number (YYYYMMDDhhmm), 0 without a date.
long long PlayedSortKey(const ReplaySummary& summary);
// The map's name without the game's code ("ZH\Tournament Desert" gives
// "Tournament Desert").
std::string MapName(const ReplaySummary& summary);
// Text in upper case as the "*"/"?" patterns compare it (every letter, not
// only ASCII).
std::string PatternUpper(const std::string& text);
// A player's name as names are compared: upper case, without a "{n}" suffix.
std::string PlayerNameKey(const std::string& name);

}  // namespace vx
