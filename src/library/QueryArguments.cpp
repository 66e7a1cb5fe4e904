#include "library/QueryArguments.h"

#include <charconv>
#include <cstdio>

#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"

namespace vx {

namespace {

std::string dayText(int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, (day / 100) % 100, day % 100);
    return text;
}

std::optional<int> number(const std::string& s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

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
        if (q.find.rating->below) out.emplace_back("--below");
    }
    for (const std::string& p : q.players) add("--player", p);
    for (const std::string& u : q.uids) add("--uid-any", u);
    for (const std::string& m : q.maps) add("--map", m);
    if (q.after) add("--after", dayText(*q.after));
    if (q.before) add("--before", dayText(*q.before));
    if (q.minLength) add("--min-length", std::to_string(*q.minLength));
    if (q.maxLength) add("--max-length", std::to_string(*q.maxLength));
    if (!q.subfolders) out.emplace_back("--no-subfolders");
    return out;
}

std::optional<LibraryQuery> QueryFromArguments(const std::vector<std::string>& args, const GameCatalogue& games,
                                               std::string* why) {
    LibraryQuery q;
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
        if (i + 1 >= args.size()) return fail(option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--game") {
            const int g = games.indexOfCode(value);
            if (g < 0) return fail("unknown game '" + value + "'");
            q.games.push_back(g);
        } else if (option == "--faction") {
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
            q.find.rating = SearchCriteria::Rating{*n, false};
        } else if (option == "--player") {
            q.players.push_back(value);
        } else if (option == "--uid-any") {
            q.uids.push_back(value);
        } else if (option == "--map") {
            q.maps.push_back(value);
        } else if (option == "--after" || option == "--before") {
            ReplaySummary s;
            s.Date = value;
            const auto day = PlayedDay(s);
            if (!day) return fail(option + " takes YYYY-MM-DD");
            (option == "--after" ? q.after : q.before) = day;
        } else if (option == "--min-length" || option == "--max-length") {
            const auto n = number(value);
            if (!n || *n < 0) return fail(option + " takes seconds");
            (option == "--min-length" ? q.minLength : q.maxLength) = n;
        } else {
            return fail("unknown option " + option);
        }
    }
    if (q.find.factions) q.find.factions->restrict = restrict;
    if (q.find.rating) q.find.rating->below = below;
    if (q.games.empty()) return fail("no game");
    return q;
}

}  // namespace vx
