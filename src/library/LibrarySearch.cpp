/*
 * Turns a LibraryQuery into one SQL WHERE clause plus its bound values, runs it over the files,
 * folders and reads tables in walk order, and hands each decoded candidate to a visitor. filterOf
 * builds the SqlFilter, candidates binds and steps it (filling body facts from the players table
 * when asked), and find keeps only the candidates MatchesLibraryQuery accepts, numbering them in
 * order. The "?" in the clause and the calls to SqlFilter::text and number must stay in the same
 * order, since bind pairs them by position alone.
 */
#include "library/LibrarySearch.h"

#include <algorithm>

#include "core/Text.h"
#include "library/LibraryQuery.h"
#include "library/ReadCodec.h"
#include "library/ReplayLibrary.h"
#include "library/Sqlite.h"
#include "replays/GameCatalogue.h"

namespace vx {

namespace {

// The SQL of a query and the values it binds, in order.
struct SqlFilter {
    std::string where;
    std::vector<std::string> texts;  // bound as text, in the order of their "?"
    std::vector<std::int64_t> numbers;
    // Every "?" in order: 't' a text, 'n' a number.
    std::string kinds;

    void text(const std::string& value) {
        texts.push_back(value);
        kinds.push_back('t');
    }
    void number(std::int64_t value) {
        numbers.push_back(value);
        kinds.push_back('n');
    }
    // Walks kinds to give the i-th "?" the SQL parameter index i + 1 and the next unused text or
    // number: for kinds "tnt" it binds texts[0], numbers[0] and texts[1] to 1, 2 and 3. A clause
    // piece added without its matching text or number call shifts every later value.
    void bind(sqlite::Statement& q) const {
        std::size_t t = 0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] == 't') {
                q.bind(static_cast<int>(i + 1), texts[t++]);
            } else {
                q.bind(static_cast<int>(i + 1), numbers[n++]);
            }
        }
    }
};

std::string lowerAscii(std::string s) {
    for (char& c : s) c = text::asciiLower(c);
    return s;
}

// The players condition of the query: a slot named by a pattern or an identity.
std::string namedPlayers(const LibraryQuery& q, SqlFilter& f) {
    // Comes back empty when the query names no player and no UID, so callers use it only when one
    // of them is set.
    std::string any;
    for (const std::string& pattern : q.players) {
        any += any.empty() ? "" : " OR ";
        if (pattern.find_first_of("*?") == std::string::npos) {
            // A whole name: straight from the players' index.
            any += "p.name_upper = ?";
            f.text(PatternUpper(pattern));
        } else {
            // The pattern is matched against each name once, not each player.
            any += "p.name_upper IN (SELECT n.name_upper FROM names n WHERE n.name_upper GLOB ?)";
            f.text(GlobOf(pattern));
        }
    }
    for (const std::string& uid : q.uids) {
        any += any.empty() ? "" : " OR ";
        any += "p.uid_upper = ?";
        // UIDs are compared upper-cased against uid_upper, so the match ignores case.
        f.text(text::toUpper(uid));
    }
    return any;
}

SqlFilter filterOf(const LibraryQuery& q, const GameCatalogue& games) {
    SqlFilter f;
    std::string& w = f.where;
    const bool named = !q.players.empty() || !q.uids.empty();
    // The games sit in one parenthesised OR group; with no usable game the group closes as "(0)"
    // below, which makes the whole clause false.
    w = "f.valid = 1 AND (";
    bool first = true;
    for (int g : q.games) {
        // Out-of-range game indexes are skipped rather than reported.
        if (g < 0 || g >= kGameCount) continue;
        w += first ? "" : " OR ";
        first = false;
        // Only files with the extension of their own game. With a player
        // to look for, his rows pick the files (no index on the game).
        w += named ? "(+f.game = ? AND f.ext IN (" : "(f.game = ? AND f.ext IN (";
        f.number(g);
        // Extensions are lower-cased before binding, so a game with extensions "REP" and "REPX"
        // adds "(f.game = ? AND f.ext IN (?, ?))" with its index, "rep" and "repx".
        const std::vector<std::string> extensions = ReplayExtensionsOf(games[g]);
        for (std::size_t e = 0; e < extensions.size(); ++e) {
            w += e == 0 ? "?" : ", ?";
            f.text(lowerAscii(extensions[e]));
        }
        w += "))";
    }
    w += first ? "0)" : ")";
    // Without subfolders only files whose relative path has no '/' are kept, that is files
    // directly in a library folder.
    if (!q.subfolders) w += " AND instr(f.rel, '/') = 0";
    if (q.after) {
        w += " AND f.played >= ?";
        // A day yyyymmdd times 10000 is the first played value of that day on the scale monthText
        // in the stats reads: after 20240315 keeps played >= 202403150000.
        f.number(static_cast<std::int64_t>(*q.after) * 10000);
    }
    if (q.before) {
        w += " AND f.played > 0 AND f.played < ?";
        // The bound is the start of the day after before, exclusive: before 20240315 gives played
        // < 202403160000; played > 0 drops files without a date, which would pass any upper bound.
        f.number((static_cast<std::int64_t>(*q.before) + 1) * 10000);
    }
    if (q.minLength) {
        w += " AND f.length >= ?";
        f.number(*q.minLength);
    }
    if (q.maxLength) {
        // length > 0 keeps files of unknown length (0) out of a maximum, as played > 0 does for
        // dates.
        w += " AND f.length > 0 AND f.length <= ?";
        f.number(*q.maxLength);
    }
    if (!q.maps.empty()) {
        w += " AND (";
        for (std::size_t i = 0; i < q.maps.size(); ++i) {
            w += i == 0 ? "f.map_key GLOB ?" : " OR f.map_key GLOB ?";
            f.text(GlobOf(q.maps[i]));
        }
        w += ")";
    }
    if (q.find.rating) {
        w += q.find.rating->below ? " AND f.rating <= ?" : " AND f.rating >= ?";
        f.number(q.find.rating->value);
    }
    if (q.find.gameType) {
        w += " AND f.game_type = ?";
        f.text(*q.find.gameType);
    }
    if (q.playerCount) {
        w += " AND f.listed = ?";
        f.number(*q.playerCount);
    }
    if (q.hideSingleHuman) w += " AND f.humans <> 1";
    if (!q.players.empty() || !q.uids.empty()) {
        w += " AND f.id IN (SELECT p.file FROM players p WHERE p.kind <> 'X' AND (";
        w += namedPlayers(q, f);
        w += "))";
    }
    // A result of Unknown adds no SQL here and leaves such files to MatchesLibraryQuery.
    const bool decidedResult = q.result && *q.result != PlayerResult::Unknown;
    if (q.minRealLength || q.maxRealLength || q.minApmTenths || q.maxApmTenths || decidedResult) {
        // Facts of a body the index has read.
        w += " AND f.body_stamp = ? AND f.real_tenths IS NOT NULL";
        // The stamp must equal today's kBodyStamp; facts written under another stamp count as
        // unread, as candidates also checks.
        f.number(ReplayLibrary::kBodyStamp);
    }
    if (q.minRealLength) {
        w += " AND f.real_tenths >= ?";
        // Real lengths are stored in tenths of a second, so 90 seconds becomes 900.
        f.number(static_cast<std::int64_t>(*q.minRealLength) * 10);
    }
    if (q.maxRealLength) {
        w += " AND f.real_tenths <= ?";
        f.number(static_cast<std::int64_t>(*q.maxRealLength) * 10);
    }
    if (decidedResult || q.minApmTenths || q.maxApmTenths) {
        // With named players the result and APM must hold for one of them, otherwise for any human
        // who is not an observer; namedPlayers runs a second time so its values are bound again
        // for this second set of "?".
        w += " AND f.id IN (SELECT p.file FROM players p WHERE ";
        if (!q.players.empty() || !q.uids.empty()) {
            w += "p.kind <> 'X' AND (" + namedPlayers(q, f) + ")";
        } else {
            w += "p.kind = 'H' AND p.observer = 0";
        }
        if (decidedResult) {
            w += " AND p.result = ?";
            f.number(static_cast<int>(*q.result));
        }
        if (q.minApmTenths) {
            w += " AND p.apm_tenths >= ?";
            f.number(static_cast<std::int64_t>(*q.minApmTenths));
        }
        if (q.maxApmTenths) {
            w += " AND p.apm_tenths <= ?";
            f.number(static_cast<std::int64_t>(*q.maxApmTenths));
        }
        w += ")";
    }
    return f;
}

}  // namespace

// Every '[' that PatternUpper leaves is written as "[[]", a one-character GLOB class matching a
// literal '[', so "[[]1]" matches the text "[1]"; "*" and "?" pass through as GLOB wildcards.
std::string GlobOf(const std::string& pattern) {
    std::string out;
    for (const char c : PatternUpper(pattern)) {
        if (c == '[') {
            out += "[[]";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void LibrarySearch::candidates(const LibraryQuery& query, bool withBody, WorkControl& work,
                               const std::function<void(LibraryEntry&)>& visit) {
    const SqlFilter filter = filterOf(query, m_games);
    sqlite::Statement q(m_db,
                        "SELECT f.id, fo.position, fo.path, f.rel, f.size, f.mtime_ns, r.read, f.body_stamp, "
                        "f.real_tenths, f.actions_known, f.decided FROM files f JOIN folders fo ON fo.id = f.folder "
                        "JOIN reads r ON r.file = f.id WHERE " +
                            filter.where + " ORDER BY fo.position, f.walk_key");
    filter.bind(q);
    // Prepared once, bound to each candidate that needs its players, and reset after its rows.
    sqlite::Statement players(m_db, "SELECT slot, result, apm_tenths FROM players WHERE file = ?");
    // One entry is reused across rows; its body is cleared each row so facts of an earlier file
    // never carry over.
    LibraryEntry e;
    std::size_t seen = 0;
    while (q.step()) {
        // Cancellation is polled once every 1024 rows to keep the check cheap; a cancelled walk
        // just returns after visiting the rows before.
        if (++seen % 1024 == 0 && work.cancelled()) return;
        // A read blob that does not decode drops the row without notice.
        if (!DecodeReadInto(q.blob(6), e.read)) continue;
        ReadEntryPlace(q, e);
        e.body = BodyFacts{};
        // Body facts are taken only when asked, when body_stamp is today's and real_tenths is set;
        // otherwise e.body stays default with read false.
        if (withBody && q.integer(7) == ReplayLibrary::kBodyStamp && !q.isNull(8)) {
            e.body.read = true;
            e.body.realTenths = static_cast<std::uint64_t>(q.integer(8));
            e.body.actionsKnown = q.integer(9) != 0;
            e.body.decided = q.integer(10) != 0;
            players.bind(1, e.id);
            while (players.step()) {
                const std::int64_t slot = players.integer(0);
                // Slots outside 0..kSlotCount-1 are ignored so they cannot index past results and
                // apmTenths.
                if (slot < 0 || slot >= kSlotCount) continue;
                const auto s = static_cast<std::size_t>(slot);
                // A NULL result is stored as PlayerResult::None, a present value, unlike a slot
                // that has no players row at all.
                e.body.results[s] = players.isNull(1) ? std::optional<PlayerResult>(PlayerResult::None)
                                                      : std::optional(static_cast<PlayerResult>(players.integer(1)));
                if (!players.isNull(2)) e.body.apmTenths[s] = static_cast<std::uint64_t>(players.integer(2));
            }
            players.reset();
        }
        visit(e);
    }
}

std::vector<LibraryEntry> LibrarySearch::find(const LibraryQuery& query, WorkControl& work) {
    std::vector<LibraryEntry> out;
    // needsBody decides whether the players table is read at all; the SQL gives a superset and
    // MatchesLibraryQuery decides each entry.
    candidates(query, query.needsBody(), work, [&](LibraryEntry& e) {
        if (!MatchesLibraryQuery(query, e.read, m_games, &e.body)) return;
        // order is the entry's rank among the finds, 0 for the first, not its rank among the
        // candidates.
        e.order = out.size();
        out.push_back(std::move(e));
    });
    return out;
}

}  // namespace vx
