/*
 * Computes LibraryStats straight from the index tables, without decoding any read, either for
 * everybody or for one player named by UID or name. The everybody path scans files once and then
 * players once, joining them in memory through a vector indexed by file id; the one-player path
 * runs two SQL queries built from shared fragments (selectionOf, currentBody, and whoIs with its
 * single ?1 bound by bindWho). Both end in countFlagged, which loads the listed identities into a
 * temporary table for one count. Results and APM count only for files whose body_stamp equals
 * ReplayLibrary::kBodyStamp.
 */
#include "library/LibraryStats.h"

#include <algorithm>
#include <cstdio>
#include <array>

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
        // Unlike the search's filter, extensions go into the SQL as quoted literals, so each is
        // lower-cased and each ' doubled: a game at index 3 with extension "rep" adds "(f.game = 3
        // AND f.ext IN ('rep'))". With no usable game the group ends as "(0)" and selects nothing.
        std::string in;
        for (const std::string& extension : ReplayExtensionsOf(games[g])) {
            in += in.empty() ? "'" : ", '";
            for (const char c : extension) {
                in.push_back(text::asciiLower(c));
                if (c == '\'') in.push_back('\'');
            }
            in += "'";
        }
        w += "(f.game = " + std::to_string(g) + " AND f.ext IN (" + in + "))";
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
    // played divided by 1000000 leaves yyyymm: 202403151230 gives 202403 and the text "2024-03". A
    // played of 0 or less gives an empty text, which callers treat as no month.
    const std::int64_t yyyymm = played / 1000000;
    std::snprintf(month, sizeof month, "%04d-%02d", static_cast<int>(yyyymm / 100), static_cast<int>(yyyymm % 100));
    return month;
}

// The mean of values in tenths, in tenths (halves up).
struct Average {
    std::uint64_t sum = 0;
    std::uint64_t count = 0;
    // Rounds halves up by adding count to twice the sum before dividing by twice the count: sum 25
    // over count 2 gives (50 + 2) / 4 = 13; with no values it gives 0.
    std::uint64_t tenths() const { return count == 0 ? 0 : (2 * sum + count) / (2 * count); }
};

// The players who are "him" among the players p, by identity or by name.
std::string whoIs(const StatsRequest& request, const char* p) {
    const std::string t(p);
    // Both forms use the numbered parameter ?1, so a statement naming him twice, as the opponents
    // query does, needs one bind. With a UID, players whose uid is empty never match.
    if (request.uid) return "(" + t + ".uid <> '' AND " + t + ".uid_upper = ?1)";
    return "(" + t + ".name_key = ?1)";
}

void bindWho(sqlite::Statement& q, const StatsRequest& request) {
    if (request.uid) {
        q.bind(1, text::toUpper(*request.uid));
    } else {
        // Without a UID the name must be set; onePlayer runs only when one of the two is, and the
        // UID wins when both are. PlayerNameKey reduces the name to compare with name_key.
        q.bind(1, PlayerNameKey(*request.name));
    }
}

// The games with a listed human among those the rows "from" (files f and
// players p after the listed identities l) pick.
std::size_t countFlagged(sqlite::Database& db, const std::string& from, const std::string& where,
                         const StatsRequest& request, const ListedUids& listed) {
    // With no listed identities nothing is created and the count is 0.
    if (listed.empty()) return 0;
    db.exec("CREATE TEMP TABLE IF NOT EXISTS stats_listed(game INTEGER, uid TEXT, PRIMARY KEY(game, uid))");
    // The temporary table lives on with the connection, so it is emptied before filling and again
    // after counting.
    db.exec("DELETE FROM temp.stats_listed");
    {
        // Inserts in one transaction; INSERT OR IGNORE on the (game, uid) key drops duplicates,
        // and empty or "0" UIDs are skipped since such players are excluded from the count anyway.
        sqlite::Transaction t(db);
        sqlite::Statement add(db, "INSERT OR IGNORE INTO temp.stats_listed(game, uid) VALUES(?, ?)");
        for (const auto& [game, uid] : listed) {
            if (uid.empty() || uid == "0") continue;
            add.bind(1, game).bind(2, uid).run();
        }
        t.commit();
    }
    // SQLite keeps CROSS JOIN in the written order, so the listed table drives lookups into
    // players by uid_upper and then files by id; count(DISTINCT p.file) counts a game once however
    // many listed humans it has.
    sqlite::Statement q(db, "SELECT count(DISTINCT p.file) FROM temp.stats_listed l CROSS JOIN players p "
                            "ON p.uid_upper = l.uid CROSS JOIN files f ON f.id = p.file " + from + " WHERE f.game = l.game AND " +
                                where + " AND p.kind = 'H' AND p.uid <> '' AND p.uid <> '0'");
    // where holds ?1 only in the one-player case, through whoIs.
    if (request.onePlayer()) bindWho(q, request);
    q.step();
    const auto n = static_cast<std::size_t>(q.integer(0));
    db.exec("DELETE FROM temp.stats_listed");
    return n;
}

// Everybody's statistics: the files and then the players read once each,
// in the tables' own order, and counted here.
void everybody(sqlite::Database& db, const GameCatalogue& games, const StatsRequest& request, const ListedUids& listed,
               LibraryStats& stats) {
    // Indexed by game; extensions are lower-cased and later compared to the ext column exactly,
    // case included.
    std::array<std::vector<std::string>, kGameCount> extensions{};
    std::array<bool, kGameCount> chosen{};
    for (const int g : request.games) {
        if (g < 0 || g >= kGameCount) continue;
        chosen[static_cast<std::size_t>(g)] = true;
        for (const std::string& e : ReplayExtensionsOf(games[g])) {
            extensions[static_cast<std::size_t>(g)].push_back(text::toLower(e));
        }
    }
    // Each chosen file by id: its game, and whether its body's facts are
    // today's (ids run from 1 up with few gaps; -1 for a file not chosen).
    struct Chosen {
        std::int8_t game = -1;
        bool current = false;
    };
    std::vector<Chosen> files;
    {
        sqlite::Statement last(db, "SELECT ifnull(max(id), 0) FROM files");
        last.step();
        // max(id) + 1 entries let every id up to the largest index the vector directly; ids
        // outside it are skipped below.
        files.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, last.integer(0))) + 1);
    }
    std::map<std::string, std::size_t, std::less<>> maps;
    std::map<std::int64_t, std::size_t> months;
    {
        // NOT INDEXED forces a full scan in table order. Files of unchosen games or with another
        // game's extension stay at game -1.
        sqlite::Statement q(db, "SELECT id, game, ext, map, played, length, body_stamp, decided FROM files "
                                "NOT INDEXED WHERE valid = 1");
        while (q.step()) {
            const std::int64_t game = q.integer(1);
            if (game < 0 || game >= kGameCount || !chosen[static_cast<std::size_t>(game)]) continue;
            const auto& own = extensions[static_cast<std::size_t>(game)];
            if (std::find(own.begin(), own.end(), q.textView(2)) == own.end()) continue;
            const bool current = q.integer(6) == ReplayLibrary::kBodyStamp;
            const std::int64_t id = q.integer(0);
            if (id < 0 || static_cast<std::size_t>(id) >= files.size()) continue;
            files[static_cast<std::size_t>(id)] = Chosen{static_cast<std::int8_t>(game), current};
            ++stats.games;
            // Negative lengths add nothing. decided counts only where the body facts are current,
            // so undecided includes files whose body was not read under today's stamp.
            stats.seconds += std::max<std::int64_t>(0, q.integer(5));
            const std::string_view map = q.textView(3);
            // The map uses std::less<>, so find takes the string_view without building a string; a
            // string is made only for a new map name.
            if (auto it = maps.find(map); it != maps.end()) {
                ++it->second;
            } else {
                maps.emplace(std::string(map), 1);
            }
            // Months are counted by the numeric yyyymm and turned into "YYYY-MM" text once at the
            // end.
            if (const std::int64_t played = q.integer(4); played > 0) ++months[played / 1000000];
            if (current && q.integer(7) == 1) ++stats.decided;
        }
    }
    stats.undecided = stats.games - stats.decided;
    stats.maps.insert(maps.begin(), maps.end());
    // Multiplying by 1000000 restores the scale monthText divides by.
    for (const auto& [yyyymm, n] : months) stats.months[monthText(yyyymm * 1000000)] += n;

    // By game and faction id first, named at the end.
    struct FactionCount {
        std::size_t players = 0;
        WinLoss results;
        Average apm;
    };
    // Keyed by (game, faction id) during the scan so each pair's name is looked up once; factions
    // of different games with the same name merge when named below.
    std::map<std::pair<int, std::int64_t>, FactionCount> byFaction;
    {
        sqlite::Statement q(db, "SELECT file, kind, faction, observer, result, apm_tenths FROM players NOT INDEXED "
                                "WHERE kind <> 'X'");
        while (q.step()) {
            const std::int64_t id = q.integer(0);
            if (id < 0 || static_cast<std::size_t>(id) >= files.size()) continue;
            const Chosen& file = files[static_cast<std::size_t>(id)];
            if (file.game < 0) continue;
            // Every non-'X' player of a chosen file counts towards its faction, even when the body
            // is stale; only results and APM need a current body.
            FactionCount& c = byFaction[{file.game, q.integer(2)}];
            ++c.players;
            if (!file.current) continue;
            // A NULL result counts as 0, which is neither Won nor Lost.
            const std::int64_t result = q.isNull(4) ? 0 : q.integer(4);
            c.results.wins += result == static_cast<int>(PlayerResult::Won) ? 1 : 0;
            c.results.losses += result == static_cast<int>(PlayerResult::Lost) ? 1 : 0;
            // APM averages take only humans ('H') who are not observers and have an apm_tenths
            // value.
            if (q.textView(1) == "H" && q.integer(3) == 0 && !q.isNull(5)) {
                c.apm.sum += static_cast<std::uint64_t>(q.integer(5));
                ++c.apm.count;
            }
        }
    }
    std::map<std::string, Average> apmByFaction;
    Average all;
    // Sums and counts are merged rather than averages, so each value weighs the same: values
    // summing 200 over 2 and 50 over 1 give (500 + 3) / 6 = 83 tenths.
    for (const auto& [key, c] : byFaction) {
        const std::string faction = games[key.first].factionName(static_cast<int>(key.second));
        stats.factions[faction] += c.players;
        WinLoss& wl = stats.factionResults[faction];
        wl.wins += c.results.wins;
        wl.losses += c.results.losses;
        if (c.apm.count == 0) continue;
        Average& a = apmByFaction[faction];
        a.sum += c.apm.sum;
        a.count += c.apm.count;
        all.sum += c.apm.sum;
        all.count += c.apm.count;
    }
    for (const auto& [faction, a] : apmByFaction) stats.apmFactionsTenths[faction] = a.tenths();
    if (all.count > 0) stats.apmTenths = all.tenths();
    stats.flagged = countFlagged(db, "", selectionOf(request.games, games), request, listed);
}

void onePlayer(sqlite::Database& db, const GameCatalogue& games, const StatsRequest& request, const ListedUids& listed,
               LibraryStats& stats) {
    const std::string sel = selectionOf(request.games, games);
    const std::string current = currentBody("f");
    // His slot in each of his games: the first that is him.
    const std::string me = "WITH me AS (SELECT p.file AS file, min(p.slot) AS slot FROM players p WHERE p.kind <> 'X' AND " +
                           whoIs(request, "p") + " GROUP BY p.file) ";
    {
        // Result and APM come out NULL unless the body is current, so stale files count as games
        // with an unknown result and no APM. Ordering by played first makes the runs follow played
        // order; undated files sort before dated ones.
        sqlite::Statement q(db, me + "SELECT f.played, f.length, f.map, f.game, pl.faction, "
                                     "CASE WHEN " + current + " THEN pl.result END, "
                                     "CASE WHEN " + current + " THEN pl.apm_tenths END "
                                     "FROM me CROSS JOIN files f ON f.id = me.file CROSS JOIN folders fo ON fo.id = f.folder "
                                     "CROSS JOIN players pl ON pl.file = me.file AND pl.slot = me.slot WHERE " + sel +
                                     " ORDER BY f.played, fo.position, f.walk_key");
        bindWho(q, request);
        Average all;
        std::map<std::string, Average> byMonth;
        std::size_t winRun = 0;
        std::size_t lossRun = 0;
        while (q.step()) {
            ++stats.games;
            // A NULL length counts as 0, and only positive lengths add to seconds.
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
            // A game that is not a win resets the win run, and likewise for losses: won, won,
            // unknown, won leaves longestWins at 2.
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
                                     "FROM me CROSS JOIN files f ON f.id = me.file "
                                     "CROSS JOIN players pl ON pl.file = me.file AND pl.slot = me.slot WHERE " + sel + ") "
                                     "SELECT o.name, mine.team >= 0 AND o.team = mine.team, count(*), "
                                     "count(CASE WHEN mine.result = 1 THEN 1 END), "
                                     "count(CASE WHEN mine.result = 2 THEN 1 END) "
                                     "FROM mine CROSS JOIN players o ON o.file = mine.file "
                                     "WHERE o.kind = 'H' AND NOT " + whoIs(request, "o") + " GROUP BY 1, 2");
        bindWho(q, request);
        while (q.step()) {
            const std::string name = q.text(0);
            const auto n = static_cast<std::size_t>(q.integer(2));
            // Teammates get only a game count; results are kept for opponents alone. A name seen
            // both with and against him appears in both maps.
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
    // Flagged games are limited to his chosen files; the pm alias keeps this whoIs apart from
    // countFlagged's own p.
    stats.flagged = countFlagged(db, "", sel + " AND f.id IN (SELECT pm.file FROM players pm WHERE pm.kind <> 'X' AND " +
                                              whoIs(request, "pm") + ")",
                                 request, listed);
}

}  // namespace

std::optional<std::uint64_t> LibraryStats::winRateTenths() const {
    if (wins + losses == 0) return std::nullopt;
    // Returns nothing when no game was won or lost; otherwise 2 wins and 1 loss give 200 / 3,
    // which TenthsOf returns as 667 tenths.
    return TenthsOf(100 * static_cast<std::uint64_t>(wins), static_cast<std::uint64_t>(wins + losses));
}

LibraryStats ComputeLibraryStats(ReplayLibrary& library, const GameCatalogue& games, const StatsRequest& request,
                                 const ListedUids& listed) {
    LibraryStats stats;
    // onePlayer runs whenever a uid or name is set; otherwise everybody fills the aggregate fields
    // and leaves wins, losses, the runs and the per-player maps at their defaults.
    if (request.onePlayer()) {
        onePlayer(library.database(), games, request, listed, stats);
    } else {
        everybody(library.database(), games, request, listed, stats);
    }
    return stats;
}

}  // namespace vx
