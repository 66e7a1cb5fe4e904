#include "library/LibraryQuery.h"

#include <algorithm>
#include <charconv>

#include "core/Text.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"
#include "search/ReplayMatcher.h"
#include "search/Wildcard.h"

namespace vx {

namespace {

std::optional<int> number(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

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

std::optional<int> day(int year, int month, int dayOfMonth) {
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) {
        return std::nullopt;
    }
    return year * 10000 + month * 100 + dayOfMonth;
}

bool wildcard(const std::string& pattern, const std::string& value) {
    return WildcardMatch(text::toUpper(text::toUtf32(pattern)), text::toUpper(text::toUtf32(value)));
}

}  // namespace

bool LibraryQuery::empty() const {
    return find.empty() && players.empty() && uids.empty() && maps.empty() && !after && !before && !minLength &&
           !maxLength;
}

std::optional<int> PlayedDay(const ReplaySummary& summary) {
    const std::string& date = summary.Date;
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
        if (h && m && *h >= 0 && *h < 24 && *m >= 0 && *m < 60) minutes = *h * 100 + *m;
    }
    return static_cast<long long>(*d) * 10000 + minutes;
}

std::string MapName(const ReplaySummary& summary) {
    const std::size_t cut = summary.Map.find_last_of("\\/");
    return cut == std::string::npos ? summary.Map : summary.Map.substr(cut + 1);
}

std::string PlayerNameKey(const std::string& name) {
    std::u32string key = text::toUpper(text::toUtf32(name));
    if (key.size() > 2 && key.back() == U'}' && key[key.size() - 3] == U'{') key.resize(key.size() - 3);
    return text::fromUtf32(key);
}

bool MatchesLibraryQuery(const LibraryQuery& query, const ReplayRead& read, const GameCatalogue& games) {
    if (!read.valid()) return false;
    const int game = read.summary.Game;
    if (std::find(query.games.begin(), query.games.end(), game) == query.games.end()) return false;
    SearchCriteria find = query.find;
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
        if (s.Length <= 0 || (query.minLength && s.Length < *query.minLength) ||
            (query.maxLength && s.Length > *query.maxLength)) {
            return false;
        }
    }
    return true;
}

}  // namespace vx
