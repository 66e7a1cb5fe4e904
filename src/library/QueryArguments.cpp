/*
 * Converts a LibraryQuery to and from a command-line style list of strings. QueryToArguments
 * writes one option per criterion, with a value after every option except the bare flags
 * --restrict, --below, --no-subfolders and --hide-single-human; QueryFromArguments reads that form
 * back and stops with a reason at the first bad option or missing requirement. ApmTenthsArgument
 * and the local helpers parse and print the numeric values.
 */
#include "library/QueryArguments.h"

#include <charconv>
#include <cstdio>

#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"
#include "replays/match/MatchFacts.h"

namespace vx {

namespace {

std::string dayText(int day) {
    char text[16];
    // Splits a yyyymmdd number into "YYYY-MM-DD": 20240315 gives "2024-03-15".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, (day / 100) % 100, day % 100);
    return text;
}

std::optional<int> number(const std::string& s) {
    int v = 0;
    // from_chars must consume the whole string; it rejects a leading '+' or space and values
    // beyond int, but a leading '-' parses, so callers check ranges themselves. An empty string
    // also fails.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::uint64_t> ApmTenthsArgument(const std::string& s) {
    // Only the first '.' splits, and what follows must be exactly one character, so "7.45", "7."
    // and "1.2.3" fail; without a dot the tenth is "0".
    const std::size_t dot = s.find('.');
    const std::string whole = s.substr(0, dot);
    const std::string tenth = dot == std::string::npos ? "0" : s.substr(dot + 1);
    // At most nine whole digits keep w * 10 + 9 well within uint64_t.
    if (whole.empty() || whole.size() > 9 || tenth.size() != 1) return std::nullopt;
    std::uint64_t w = 0;
    for (char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        w = w * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (tenth[0] < '0' || tenth[0] > '9') return std::nullopt;
    // "123.4" gives 1234 and "7" gives 70.
    return w * 10 + static_cast<std::uint64_t>(tenth[0] - '0');
}

std::vector<std::string> QueryToArguments(const LibraryQuery& q, const GameCatalogue& games) {
    std::vector<std::string> out;
    auto add = [&out](const char* option, const std::string& value) {
        out.emplace_back(option);
        out.push_back(value);
    };
    for (int g : q.games) add("--game", games[g].Code);
    if (q.find.factions) {
        for (const std::string& f : q.find.factions->checked) add("--faction", f);
        if (q.find.factions->restrict) out.emplace_back("--restrict");
    }
    if (q.find.namePattern) add("--name", *q.find.namePattern);
    if (q.find.uidMask) add("--uid", *q.find.uidMask);
    if (q.find.gameType) add("--type", *q.find.gameType);
    if (q.find.rating) {
        add("--rating", std::to_string(q.find.rating->value));
        // --below is written after --rating, though the reader accepts it anywhere.
        if (q.find.rating->below) out.emplace_back("--below");
    }
    for (const std::string& p : q.players) add("--player", p);
    for (const std::string& u : q.uids) add("--uid-any", u);
    for (const std::string& m : q.maps) add("--map", m);
    if (q.after) add("--after", dayText(*q.after));
    if (q.before) add("--before", dayText(*q.before));
    if (q.minLength) add("--min-length", std::to_string(*q.minLength));
    if (q.maxLength) add("--max-length", std::to_string(*q.maxLength));
    // Any result other than Won or Lost is written as "unknown".
    if (q.result) add("--result", q.result == PlayerResult::Won ? "won" : q.result == PlayerResult::Lost ? "lost" : "unknown");
    if (q.minApmTenths) add("--min-apm", TenthsText(*q.minApmTenths));
    if (q.maxApmTenths) add("--max-apm", TenthsText(*q.maxApmTenths));
    if (q.minRealLength) add("--min-real-length", std::to_string(*q.minRealLength));
    if (q.maxRealLength) add("--max-real-length", std::to_string(*q.maxRealLength));
    if (q.playerCount) add("--players", std::to_string(*q.playerCount));
    if (q.hideSingleHuman) out.emplace_back("--hide-single-human");
    // subfolders is on by default, so only its absence is written.
    if (!q.subfolders) out.emplace_back("--no-subfolders");
    return out;
}

std::optional<LibraryQuery> QueryFromArguments(const std::vector<std::string>& args, const GameCatalogue& games,
                                               std::string* why) {
    LibraryQuery q;
    // restrict and below are only recorded during the loop and applied after it, so they may come
    // before or after --faction and --rating; without those options they have no effect.
    bool restrict = false;
    bool below = false;
    auto fail = [why](std::string reason) -> std::optional<LibraryQuery> {
        if (why != nullptr) *why = std::move(reason);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--restrict") {
            restrict = true;
            continue;
        }
        if (option == "--below") {
            below = true;
            continue;
        }
        if (option == "--no-subfolders") {
            q.subfolders = false;
            continue;
        }
        if (option == "--hide-single-human") {
            q.hideSingleHuman = true;
            continue;
        }
        // Every option past the four flags takes the next argument as its value; one at the end of
        // the list fails.
        if (i + 1 >= args.size()) return fail(option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--game") {
            const int g = games.indexOfCode(value);
            if (g < 0) return fail("unknown game '" + value + "'");
            q.games.push_back(g);
        } else if (option == "--faction") {
            // Repeated --faction options gather into one checked set, while a repeated --name,
            // --uid, --type or --rating keeps the last value.
            if (!q.find.factions) q.find.factions = SearchCriteria::Factions{};
            q.find.factions->checked.insert(value);
        } else if (option == "--name") {
            q.find.namePattern = value;
        } else if (option == "--uid") {
            q.find.uidMask = value;
        } else if (option == "--type") {
            q.find.gameType = value;
        } else if (option == "--rating") {
            const auto n = number(value);
            if (!n || *n < 0 || *n > 10) return fail("--rating takes 0 to 10");
            // below starts false here and is overwritten after the loop.
            q.find.rating = SearchCriteria::Rating{*n, false};
        } else if (option == "--player") {
            q.players.push_back(value);
        } else if (option == "--uid-any") {
            q.uids.push_back(value);
        } else if (option == "--map") {
            q.maps.push_back(value);
        } else if (option == "--after" || option == "--before") {
            // The date is parsed through PlayedDay on a summary holding only Date, giving the day
            // number q.after and q.before hold; a value it rejects fails.
            ReplaySummary s;
            s.Date = value;
            const auto day = PlayedDay(s);
            if (!day) return fail(option + " takes YYYY-MM-DD");
            (option == "--after" ? q.after : q.before) = day;
        } else if (option == "--min-length" || option == "--max-length") {
            const auto n = number(value);
            // Negative numbers parse, so the sign is checked here.
            if (!n || *n < 0) return fail(option + " takes seconds");
            (option == "--min-length" ? q.minLength : q.maxLength) = n;
        } else if (option == "--min-real-length" || option == "--max-real-length") {
            const auto n = number(value);
            if (!n || *n < 0) return fail(option + " takes seconds");
            (option == "--min-real-length" ? q.minRealLength : q.maxRealLength) = n;
        } else if (option == "--result") {
            if (value == "won") {
                q.result = PlayerResult::Won;
            } else if (value == "lost") {
                q.result = PlayerResult::Lost;
            } else if (value == "unknown") {
                q.result = PlayerResult::Unknown;
            } else {
                return fail("--result takes won, lost or unknown");
            }
        } else if (option == "--min-apm" || option == "--max-apm") {
            const auto tenths = ApmTenthsArgument(value);
            if (!tenths) return fail(option + " takes actions a minute, with at most one decimal");
            (option == "--min-apm" ? q.minApmTenths : q.maxApmTenths) = tenths;
        } else if (option == "--players") {
            const auto n = number(value);
            if (!n || *n < 1 || *n > 8) return fail("--players takes 1 to 8");
            q.playerCount = n;
        } else {
            return fail("unknown option " + option);
        }
    }
    if (q.find.factions) q.find.factions->restrict = restrict;
    if (q.find.rating) q.find.rating->below = below;
    // A query must name at least one game, and a result needs --player or --uid-any; why is set
    // only on failure and only when non-null.
    if (q.games.empty()) return fail("no game");
    if (q.result && q.players.empty() && q.uids.empty()) return fail("--result needs --player or --uid-any");
    return q;
}

}  // namespace vx
