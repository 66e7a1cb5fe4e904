/*
 * Removes repeated names from a game's UID list, where rows form blocks of a head row followed by
 * its alias rows, and blocks are grouped by the first four characters of the head's UID.
 * OptimiseTable makes a single pass with a set of names for each prefix when every row is a head
 * or an alias. Otherwise it falls back to OptimiseRowsPlain, which lets each block scan every
 * later row. OptimiseDatabases runs OptimiseTable over each checked game's UID table, feeding the
 * wait panel and the job's progress.
 */
#include "databases/Optimiser.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/Text.h"
#include "databases/PlayerDatabases.h"
#include "replays/GameCatalogue.h"

namespace vx {

namespace {

// Only the first 101 names of a block, head first, are compared with later rows; any further
// aliases stay but never cause a removal.
constexpr std::size_t kMaxNames = 101;

bool isHead(const DbRow& r) {
    return DatabaseTable::isHeadUid(r.uid);
}

bool isAlias(const DbRow& r) {
    return DatabaseTable::isAliasUid(r.uid);
}

// A UID shorter than four characters gives the whole UID as its prefix.
std::string prefixOf(const std::string& uid) {
    return uid.substr(0, 4);
}

}  // namespace

int OptimiseRowsPlain(std::vector<DbRow>& rows, const OptimiseProgress& progress) {
    int removed = 0;
    int blocks = 0;
    std::size_t b = 0;
    while (b < rows.size()) {
        if (!isHead(rows[b])) {
            ++b;
            continue;
        }
        const std::string prefix = prefixOf(rows[b].uid);
        std::vector<std::string> names{text::toUpper(rows[b].name)};
        std::size_t j = b + 1;
        while (j < rows.size() && isAlias(rows[j])) {
            if (names.size() < kMaxNames) names.push_back(text::toUpper(rows[j].name));
            ++j;
        }
        // tracked follows the prefix of the block that row k belongs to, so names match only
        // inside later blocks with the same prefix; rows before the next head count under this
        // block's prefix.
        std::string tracked = prefix;
        std::size_t k = j;
        while (k < rows.size()) {
            if (isHead(rows[k])) tracked = prefixOf(rows[k].uid);
            const std::string upper = text::toUpper(rows[k].name);
            bool match = false;
            if (tracked == prefix) {
                for (const std::string& n : names) {
                    if (n == upper) {
                        match = true;
                        break;
                    }
                }
            }
            if (!match) {
                ++k;
                continue;
            }
            // A head about to go hands its UID to the alias after it, which then heads the rest of
            // the block; e.g. if head ABCD9 named BOB is followed by alias Cy and BOB appeared in
            // an earlier ABCD block, Cy takes ABCD9.
            if (isHead(rows[k]) && k + 1 < rows.size() && isAlias(rows[k + 1])) {
                rows[k + 1].uid = rows[k].uid;
            }
            // k is not advanced after the erase, because the next row has slid into position k.
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(k));
            ++removed;
        }
        ++blocks;
        if (progress && blocks % 6 == 0) progress(b, rows.size(), removed);
        // Every row erased in this round lay at or after j, so j still marks the row after this
        // block.
        b = j;
    }
    return removed;
}

int OptimiseTable(DatabaseTable& table, const OptimiseProgress& progress) {
    std::vector<DbRow> rows = table.rows();
    // The single pass relies on each row being a head or an alias; any other row sends the whole
    // table to the plain walk.
    bool wellFormed = true;
    for (const DbRow& r : rows) {
        if (!isHead(r) && !isAlias(r)) {
            wellFormed = false;
            break;
        }
    }
    int removed = 0;
    if (!wellFormed) {
        removed = OptimiseRowsPlain(rows, progress);
    } else {
        // Every row is a head or an alias: a row survives when its name is not
        // among the names of an earlier block with the same prefix, and each
        // block lists the names that survived in it.
        std::unordered_map<std::string, std::unordered_set<std::string>> seen;
        std::vector<DbRow> kept;
        kept.reserve(rows.size());
        // Rows before the first head have no prefix and are kept as they are.
        std::size_t i = 0;
        while (i < rows.size() && !isHead(rows[i])) kept.push_back(std::move(rows[i++]));
        int blocks = 0;
        while (i < rows.size()) {
            std::size_t end = i + 1;
            while (end < rows.size() && isAlias(rows[end])) ++end;
            const std::string uid = rows[i].uid;
            // Only earlier blocks' names are in the set, because a block's names are added after
            // the block, so repeats inside one block stay.
            auto& names = seen[prefixOf(uid)];
            std::vector<std::string> blockNames;
            const std::size_t firstKept = kept.size();
            for (std::size_t k = i; k < end; ++k) {
                std::string upper = text::toUpper(rows[k].name);
                if (names.count(upper) != 0) {
                    ++removed;
                    continue;
                }
                if (blockNames.size() < kMaxNames) blockNames.push_back(std::move(upper));
                kept.push_back(std::move(rows[k]));
                // The first surviving row takes the head's UID and each later one becomes a " "
                // alias, so a block whose head was removed still starts with a head.
                kept.back().uid = kept.size() - 1 == firstKept ? uid : std::string(" ");
            }
            for (std::string& n : blockNames) names.insert(std::move(n));
            ++blocks;
            // The row count reported is what the table would hold now: the rows kept plus the rows
            // not yet visited.
            if (progress && blocks % 6 == 0) progress(firstKept, kept.size() + (rows.size() - end), removed);
            i = end;
        }
        rows = std::move(kept);
    }
    // A table with nothing removed is not reassigned and not marked modified.
    if (removed > 0) {
        table.assign(std::move(rows));
        table.modified = true;
    }
    return removed;
}

int OptimiseDatabases(PlayerDatabases& store, WorkControl& work) {
    if (!store.loaded()) return 0;
    DatabaseUiHook& ui = store.ui();
    ui.waitLabel("Optimizing ...");
    ui.showWait(true);
    int total = 0;
    const GameCatalogue& games = store.games();
    for (int g = 0; g < kGameCount; ++g) {
        // The cancel check runs only before each game, so a table that has started is always
        // optimised to the end.
        if (!games[g].has(kKeepsPlayerDatabases) || !store.checked(g) || work.cancelled()) continue;
        DatabaseTable* t = store.table(g, DbType::Uid);
        if (t == nullptr) continue;
        ui.waitLabel("Optimizing " + games[g].Code + " UID database...");
        // The message counts rows from 1, and its removed figure adds this table's running count
        // to the totals of earlier tables.
        total += OptimiseTable(*t, [&](std::size_t row, std::size_t rows, int removed) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "Processing record %zu/%zu (removed: %d)", row + 1, rows,
                          total + removed);
            ui.messagePanel(buf);
            work.progress(row + 1, rows, buf);
        });
    }
    ui.showWait(false);
    ui.messagePanel("Removed " + std::to_string(total) + " aliases");
    return total;
}

}  // namespace vx
