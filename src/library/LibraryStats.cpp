#include "library/LibraryStats.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/Text.h"
#include "library/LibraryQuery.h"
#include "library/ReplayLibrary.h"
#include "library/Sqlite.h"
#include "replays/GameCatalogue.h"
#include "replays/match/MatchFacts.h"

namespace vx {

namespace {

// The games of the request: valid replays with their own game's extension.
std::string selectionOf(const std::vector<int>& chosen, const GameCatalogue& games) {
    std::string w = "f.valid = 1 AND (";
    bool first = true;
    for (const int g : chosen) {
        if (g < 0 || g >= kGameCount) continue;
        w += first ? "" : " OR ";
        first = false;
        std::string ext;
        for (const char c : games[g].Extension) {
            ext.push_back(text::asciiLower(c));
            if (c == '\'') ext.push_back('\'');
        }
        w += "(f.game = " + std::to_string(g) + " AND f.ext = '" + ext + "')";
    }
    return w + (first ? "0)" : ")");
}

// Whether the body facts of a file are those of the readers of today.
std::string currentBody(const char* file) {
    return std::string("(") + file + ".body_stamp = " + std::to_string(ReplayLibrary::kBodyStamp) + ")";
}

std::string monthText(std::int64_t played) {
    if (played <= 0) return {};
    char month[16];
    const std::int64_t yyyymm = played / 1000000;
    std::snprintf(month, sizeof month, "%04d-%02d", static_cast<int>(yyyymm / 100), static_cast<int>(yyyymm % 100));
    return month;
}

// The mean of values in tenths, in tenths (halves up).
struct Average {
    std::uint64_t sum = 0;
    std::uint64_t count = 0;
    std::uint64_t tenths() const { return count == 0 ? 0 : (2 * sum + count) / (2 * count); }
};

// The players who are "him" among the players p, by identity or by name.
std::string whoIs(const StatsRequest& request, const char* p) {
    const std::string t(p);
    if (request.uid) return "(" + t + ".uid <> '' AND " + t + ".uid_upper = ?1)";
    return "(" + t + ".name_key = ?1)";
}

void bindWho(sqlite::Statement& q, const StatsRequest& request) {
    if (request.uid) {
        q.bind(1, text::toUpper(*request.uid));
    } else {
        q.bind(1, PlayerNameKey(*request.name));
    }
}

// The games with a listed human among the rows "rows" (files f, players p).
std::size_t countFlagged(sqlite::Database& db, const std::string& from, const std::string& where,
                         const StatsRequest& request, const ListedUid& listed) {
    if (!listed) return 0;
    const std::string human = "p.kind = 'H' AND p.uid <> '' AND p.uid <> '0'";
    std::set<std::pair<int, std::string>> onList;
    {
        sqlite::Statement q(db, "SELECT DISTINCT f.game, p.uid_upper " + from + " WHERE " + where + " AND " + human);
        if (request.onePlayer()) bindWho(q, request);
        while (q.step()) {
            const int game = static_cast<int>(q.integer(0));
            std::string uid = q.text(1);
            if (listed(game, uid)) onList.emplace(game, std::move(uid));
        }
    }
    if (onList.empty()) return 0;
    db.exec("CREATE TEMP TABLE IF NOT EXISTS stats_listed(game INTEGER, uid TEXT, PRIMARY KEY(game, uid))");
    db.exec("DELETE FROM temp.stats_listed");
    {
        sqlite::Statement add(db, "INSERT OR IGNORE INTO temp.stats_listed(game, uid) VALUES(?, ?)");
        for (const auto& [game, uid] : onList) {
            add.bind(1, game).bind(2, uid).run();
            add.reset();
        }
    }
    sqlite::Statement q(db, "SELECT count(DISTINCT p.file) " + from +
                                " JOIN temp.stats_listed l ON l.game = f.game AND l.uid = p.uid_upper WHERE " + where +
                                " AND " + human);
    if (request.onePlayer()) bindWho(q, request);
    q.step();
    const auto n = static_cast<std::size_t>(q.integer(0));
    db.exec("DELETE FROM temp.stats_listed");
    return n;
}

void everybody(sqlite::Database& db, const GameCatalogue& games, const StatsRequest& request, const ListedUid& listed,
               LibraryStats& stats) {
    const std::string sel = selectionOf(request.games, games);
    const std::string current = currentBody("f");
    {
        sqlite::Statement q(db, "SELECT f.map, f.played / 1000000, count(*), sum(max(ifnull(f.length, 0), 0)), "
                                "count(CASE WHEN " + current + " AND f.decided = 1 THEN 1 END) "
                                "FROM files f WHERE " + sel + " GROUP BY 1, 2");
        while (q.step()) {
            const auto n = static_cast<std::size_t>(q.integer(2));
            stats.games += n;
            stats.seconds += q.integer(3);
            stats.maps[q.text(0)] += n;
            if (const std::string month = monthText(q.integer(1) * 1000000); !month.empty()) stats.months[month] += n;
            stats.decided += static_cast<std::size_t>(q.integer(4));
        }
        stats.undecided = stats.games - stats.decided;
    }
    {
        const std::string apm = "CASE WHEN " + current +
                                " AND p.kind = 'H' AND p.observer = 0 AND p.apm_tenths IS NOT NULL THEN p.apm_tenths END";
        sqlite::Statement q(db, "SELECT f.game, p.faction, count(*), "
                                "count(CASE WHEN " + current + " AND p.result = 1 THEN 1 END), "
                                "count(CASE WHEN " + current + " AND p.result = 2 THEN 1 END), "
                                "ifnull(sum(" + apm + "), 0), count(" + apm + ") "
                                "FROM players p JOIN files f ON f.id = p.file WHERE " + sel +
                                " AND p.kind <> 'X' GROUP BY f.game, p.faction");
        std::map<std::string, Average> byFaction;
        Average all;
        while (q.step()) {
            const std::string faction = games[static_cast<int>(q.integer(0))].factionName(static_cast<int>(q.integer(1)));
            stats.factions[faction] += static_cast<std::size_t>(q.integer(2));
            WinLoss& wl = stats.factionResults[faction];
            wl.wins += static_cast<std::size_t>(q.integer(3));
            wl.losses += static_cast<std::size_t>(q.integer(4));
            const auto sum = static_cast<std::uint64_t>(q.integer(5));
            const auto count = static_cast<std::uint64_t>(q.integer(6));
            if (count == 0) continue;
            Average& a = byFaction[faction];
            a.sum += sum;
            a.count += count;
            all.sum += sum;
            all.count += count;
        }
        for (const auto& [faction, a] : byFaction) stats.apmFactionsTenths[faction] = a.tenths();
        if (all.count > 0) stats.apmTenths = all.tenths();
    }
    stats.flagged = countFlagged(db, "FROM players p JOIN files f ON f.id = p.file", sel, request, listed);
}

void onePlayer(sqlite::Database& db, const GameCatalogue& games, const StatsRequest& request, const ListedUid& listed,
               LibraryStats& stats) {
    const std::string sel = selectionOf(request.games, games);
    const std::string current = currentBody("f");
    // His slot in each of his games: the first that is him.
    const std::string me = "WITH me AS (SELECT p.file AS file, min(p.slot) AS slot FROM players p WHERE p.kind <> 'X' AND " +
                           whoIs(request, "p") + " GROUP BY p.file) ";
    {
        sqlite::Statement q(db, me + "SELECT f.played, f.length, f.map, f.game, pl.faction, "
                                     "CASE WHEN " + current + " THEN pl.result END, "
                                     "CASE WHEN " + current + " THEN pl.apm_tenths END "
                                     "FROM me JOIN files f ON f.id = me.file JOIN folders fo ON fo.id = f.folder "
                                     "JOIN players pl ON pl.file = me.file AND pl.slot = me.slot WHERE " + sel +
                                     " ORDER BY f.played, fo.position, f.walk_key");
        bindWho(q, request);
        Average all;
        std::map<std::string, Average> byMonth;
        std::size_t winRun = 0;
        std::size_t lossRun = 0;
        while (q.step()) {
            ++stats.games;
            const std::int64_t length = q.isNull(1) ? 0 : q.integer(1);
            if (length > 0) stats.seconds += length;
            const std::string map = q.text(2);
            ++stats.maps[map];
            const std::string month = monthText(q.integer(0));
            if (!month.empty()) ++stats.months[month];
            const std::string faction =
                games[static_cast<int>(q.integer(3))].factionName(static_cast<int>(q.integer(4)));
            ++stats.factions[faction];
            const std::int64_t result = q.isNull(5) ? 0 : q.integer(5);
            const bool won = result == static_cast<int>(PlayerResult::Won);
            const bool lost = result == static_cast<int>(PlayerResult::Lost);
            (won ? stats.wins : lost ? stats.losses : stats.unknown) += 1;
            for (WinLoss* wl : {&stats.factionResults[faction], &stats.mapResults[map],
                                month.empty() ? nullptr : &stats.monthResults[month]}) {
                if (wl == nullptr) continue;
                wl->wins += won ? 1 : 0;
                wl->losses += lost ? 1 : 0;
            }
            winRun = won ? winRun + 1 : 0;
            lossRun = lost ? lossRun + 1 : 0;
            stats.longestWins = std::max(stats.longestWins, winRun);
            stats.longestLosses = std::max(stats.longestLosses, lossRun);
            if (!q.isNull(6)) {
                const auto apm = static_cast<std::uint64_t>(q.integer(6));
                all.sum += apm;
                ++all.count;
                if (!month.empty()) {
                    byMonth[month].sum += apm;
                    ++byMonth[month].count;
                }
            }
        }
        if (all.count > 0) stats.apmTenths = all.tenths();
        for (const auto& [month, a] : byMonth) stats.apmMonthsTenths[month] = a.tenths();
    }
    {
        // The other humans of his games: opponents, or teammates when they share his team.
        sqlite::Statement q(db, me + ", mine AS (SELECT pl.file AS file, pl.team AS team, "
                                     "CASE WHEN " + current + " THEN pl.result END AS result "
                                     "FROM me JOIN files f ON f.id = me.file "
                                     "JOIN players pl ON pl.file = me.file AND pl.slot = me.slot WHERE " + sel + ") "
                                     "SELECT o.name, mine.team >= 0 AND o.team = mine.team, count(*), "
                                     "count(CASE WHEN mine.result = 1 THEN 1 END), "
                                     "count(CASE WHEN mine.result = 2 THEN 1 END) "
                                     "FROM mine JOIN players o ON o.file = mine.file "
                                     "WHERE o.kind = 'H' AND NOT " + whoIs(request, "o") + " GROUP BY 1, 2");
        bindWho(q, request);
        while (q.step()) {
            const std::string name = q.text(0);
            const auto n = static_cast<std::size_t>(q.integer(2));
            if (q.integer(1) != 0) {
                stats.teammates[name] += n;
                continue;
            }
            stats.opponents[name] += n;
            WinLoss& wl = stats.opponentResults[name];
            wl.wins += static_cast<std::size_t>(q.integer(3));
            wl.losses += static_cast<std::size_t>(q.integer(4));
        }
    }
    stats.flagged = countFlagged(db, "FROM players p JOIN files f ON f.id = p.file",
                                 sel + " AND p.file IN (SELECT pm.file FROM players pm WHERE pm.kind <> 'X' AND " +
                                     whoIs(request, "pm") + ")",
                                 request, listed);
}

}  // namespace

std::optional<std::uint64_t> LibraryStats::winRateTenths() const {
    if (wins + losses == 0) return std::nullopt;
    return TenthsOf(100 * static_cast<std::uint64_t>(wins), static_cast<std::uint64_t>(wins + losses));
}

LibraryStats ComputeLibraryStats(ReplayLibrary& library, const GameCatalogue& games, const StatsRequest& request,
                                 const ListedUid& listed) {
    LibraryStats stats;
    if (request.onePlayer()) {
        onePlayer(library.database(), games, request, listed, stats);
    } else {
        everybody(library.database(), games, request, listed, stats);
    }
    return stats;
}

}  // namespace vx
