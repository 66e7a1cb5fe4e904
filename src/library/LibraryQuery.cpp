/*
 * Turns a replay's header into the values the library stores and sorts by: the played day as
 * YYYYMMDD, a day-and-minute sort key, the map name, upper-case name keys and player counts that
 * leave observers out. MatchesLibraryQuery decides whether a read replay meets a LibraryQuery. It
 * checks the game and the Find criteria first, then the header criteria, and the body criteria
 * last in matchesBody. The indexer fills its columns with the same helpers, so the stored values
 * and the filters agree.
 */
#include "library/LibraryQuery.h"

#include <algorithm>
#include <charconv>

#include "core/Text.h"
#include "library/BodyFacts.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"
#include "search/ReplayMatcher.h"
#include "search/Wildcard.h"

namespace vx {

namespace {

// The whole text must parse: "12a" and "" give nullopt, while "-3" parses to -3.
std::optional<int> number(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Empty parts are kept: "a//b" gives "a", "", "b", and text without the separator gives a single
// part.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Only the ranges are checked, not the length of the month, so month 2 with day 31 passes. The
// result reads YYYYMMDD in decimal digits.
std::optional<int> day(int year, int month, int dayOfMonth) {
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) {
        return std::nullopt;
    }
    return year * 10000 + month * 100 + dayOfMonth;
}

// Both sides are upper-cased over all of Unicode before the "*"/"?" match.
bool wildcard(const std::string& pattern, const std::string& value) {
    return WildcardMatch(text::toUpper(text::toUtf32(pattern)), text::toUpper(text::toUtf32(value)));
}

}  // namespace

// games and subfolders are not counted as criteria.
bool LibraryQuery::empty() const {
    return find.empty() && players.empty() && uids.empty() && maps.empty() && !after && !before && !minLength &&
           !maxLength && !needsBody() && !playerCount && !hideSingleHuman;
}

bool LibraryQuery::needsBody() const {
    return result || minApmTenths || maxApmTenths || minRealLength || maxRealLength;
}

int PlayersWithoutObservers(const ReplaySummary& summary) {
    int n = 0;
    for (const PlayerSlot& p : summary.Players) n += p.Kind != 'X' && p.Faction != -2 ? 1 : 0;
    return n;
}

int HumansWithoutObservers(const ReplaySummary& summary) {
    int n = 0;
    for (const PlayerSlot& p : summary.Players) n += p.Kind == 'H' && p.Faction != -2 ? 1 : 0;
    return n;
}

std::optional<int> PlayedDay(const ReplaySummary& summary) {
    const std::string& date = summary.Date;
    // The first separator that splits the text into exactly three parts decides the order: M/D/Y
    // for '/', Y-M-D for '-' and D.M.Y for '.'. If those parts are not all numbers, the result is
    // nullopt and no other separator is tried.
    for (char sep : {'/', '-', '.'}) {
        const auto parts = split(date, sep);
        if (parts.size() != 3) continue;
        const auto a = number(parts[0]);
        const auto b = number(parts[1]);
        const auto c = number(parts[2]);
        if (!a || !b || !c) return std::nullopt;
        if (sep == '/') return day(*c, *a, *b);
        if (sep == '-') return day(*a, *b, *c);
        return day(*c, *b, *a);
    }
    return std::nullopt;
}

long long PlayedSortKey(const ReplaySummary& summary) {
    const auto d = PlayedDay(summary);
    if (!d) return 0;
    long long minutes = 0;
    const auto parts = split(summary.Time, ':');
    if (parts.size() >= 2) {
        const auto h = number(parts[0]);
        const auto m = number(parts[1]);
        // "13:05" gives 1305, so the key is day * 10000 + 1305; an unreadable time keeps only the
        // day, with 0 for the time. A replay with no date gives 0 and sorts before every dated
        // replay.
        if (h && m && *h >= 0 && *h < 24 && *m >= 0 && *m < 60) minutes = *h * 100 + *m;
    }
    return static_cast<long long>(*d) * 10000 + minutes;
}

std::string MapName(const ReplaySummary& summary) {
    const std::size_t cut = summary.Map.find_last_of("\\/");
    return cut == std::string::npos ? summary.Map : summary.Map.substr(cut + 1);
}

std::string PatternUpper(const std::string& text) {
    return text::fromUtf32(text::toUpper(text::toUtf32(text)));
}

std::string PlayerNameKey(const std::string& name) {
    std::u32string key = text::toUpper(text::toUtf32(name));
    // Only a suffix with a single character between the braces is dropped: "ABC{2}" becomes "ABC",
    // but "ABC{12}" stays as it is.
    if (key.size() > 2 && key.back() == U'}' && key[key.size() - 3] == U'{') key.resize(key.size() - 3);
    return text::fromUtf32(key);
}

namespace {

// Whether the slot is the player the query names by name or identity.
bool namedPlayer(const LibraryQuery& query, const PlayerSlot& p) {
    if (p.Kind == 'X') return false;
    return std::any_of(query.players.begin(), query.players.end(),
                       [&](const std::string& pattern) { return wildcard(pattern, p.Name); }) ||
           std::any_of(query.uids.begin(), query.uids.end(),
                       [&](const std::string& uid) { return !p.Uid.empty() && text::iequals(p.Uid, uid); });
}

// The body criteria: some slot that is the player in question meets all of them.
bool matchesBody(const LibraryQuery& query, const ReplaySummary& s, const BodyFacts* body) {
    // Real lengths are compared in tenths, so a minimum of 60 s becomes 600.
    if (!query.needsBody()) return true;
    if (query.minRealLength || query.maxRealLength) {
        if (body == nullptr || !body->read) return false;
        if (query.minRealLength && body->realTenths < static_cast<std::uint64_t>(*query.minRealLength) * 10) {
            return false;
        }
        if (query.maxRealLength && body->realTenths > static_cast<std::uint64_t>(*query.maxRealLength) * 10) {
            return false;
        }
    }
    // The result and APM tests must both hold for the same slot. Only slots named by players or
    // uids are checked, or, when none is named, humans who are not observers.
    if (!query.result && !query.minApmTenths && !query.maxApmTenths) return true;
    const bool named = !query.players.empty() || !query.uids.empty();
    for (std::size_t i = 0; i < s.Players.size(); ++i) {
        const PlayerSlot& p = s.Players[i];
        if (named ? !namedPlayer(query, p) : (p.Kind != 'H' || p.Faction == -2)) continue;
        if (query.result) {
            std::optional<PlayerResult> r;
            if (body != nullptr && body->read) r = body->results[i];
            const bool decided = r == PlayerResult::Won || r == PlayerResult::Lost;
            // An Unknown result accepts any slot that is not Won or Lost, which includes slots
            // whose body was not read; any other result must match exactly.
            if (*query.result == PlayerResult::Unknown ? decided : r != query.result) continue;
        }
        if (query.minApmTenths || query.maxApmTenths) {
            // A slot without a counted APM fails the APM bounds.
            if (body == nullptr || !body->read || !body->actionsKnown || !body->apmTenths[i]) continue;
            const std::uint64_t apm = *body->apmTenths[i];
            if ((query.minApmTenths && apm < *query.minApmTenths) || (query.maxApmTenths && apm > *query.maxApmTenths)) {
                continue;
            }
        }
        return true;
    }
    return false;
}

}  // namespace

bool MatchesLibraryQuery(const LibraryQuery& query, const ReplayRead& read, const GameCatalogue& games,
                         const BodyFacts* body) {
    if (!read.valid()) return false;
    const int game = read.summary.Game;
    // An empty games list matches nothing.
    if (std::find(query.games.begin(), query.games.end(), game) == query.games.end()) return false;
    SearchCriteria find = query.find;
    // The replay's own game replaces whatever game the Find criteria hold.
    find.game = game;
    if (!MatchesSearch(find, read, games[game])) return false;
    const ReplaySummary& s = read.summary;
    auto anySlot = [&s](const auto& test) {
        return std::any_of(s.Players.begin(), s.Players.end(),
                           [&test](const PlayerSlot& p) { return p.Kind != 'X' && test(p); });
    };
    if (!query.players.empty() &&
        !std::any_of(query.players.begin(), query.players.end(), [&](const std::string& pattern) {
            return anySlot([&](const PlayerSlot& p) { return wildcard(pattern, p.Name); });
        })) {
        return false;
    }
    if (!query.uids.empty() && !std::any_of(query.uids.begin(), query.uids.end(), [&](const std::string& uid) {
            return anySlot([&](const PlayerSlot& p) { return !p.Uid.empty() && text::iequals(p.Uid, uid); });
        })) {
        return false;
    }
    if (!query.maps.empty()) {
        const std::string map = MapName(s);
        if (std::none_of(query.maps.begin(), query.maps.end(),
                         [&](const std::string& pattern) { return wildcard(pattern, map); })) {
            return false;
        }
    }
    if (query.after || query.before) {
        const auto played = PlayedDay(s);
        if (!played || (query.after && *played < *query.after) || (query.before && *played > *query.before)) {
            return false;
        }
    }
    if (query.minLength || query.maxLength) {
        // A length of 0 or less counts as unknown and fails both bounds.
        if (s.Length <= 0 || (query.minLength && s.Length < *query.minLength) ||
            (query.maxLength && s.Length > *query.maxLength)) {
            return false;
        }
    }
    if (query.playerCount && PlayersWithoutObservers(s) != *query.playerCount) return false;
    if (query.hideSingleHuman && HumansWithoutObservers(s) == 1) return false;
    return matchesBody(query, s, body);
}

}  // namespace vx
