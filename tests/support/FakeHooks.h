/*
 * Stands in for the player databases in reader tests: a test fills the public sets and the loaded
 * flag, passes the object to the code under test, then inspects what it recorded. add appends an
 * Added entry built from the summary's player at that slot. isOnList logs each query in lookups,
 * answers from mapHackers or specials by the player's Uid, and writes a row value back into the
 * summary.
 */
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "replays/PlayerDatabaseHook.h"
#include "replays/ReplaySummary.h"

namespace vx::test {

// Records what a reader asks of the player databases; the lists answer from sets of Uids.
class FakeDatabases final : public PlayerDatabaseHook {
public:
    struct Added {
        int slot;
        int game;
        DbType type;
        std::string uid;
        std::string name;
        std::optional<std::string> description;
        bool operator==(const Added&) const = default;
    };

    bool loaded = true;
    std::set<std::string> mapHackers;
    std::set<std::string> specials;
    std::vector<Added> added;
    std::vector<std::pair<int, DbType>> lookups;

    bool databasesLoaded() const override { return loaded; }
    void add(const ReplaySummary& rec, int slot, int game, DbType type,
             const std::optional<std::string>& description) override {
        // Slots are one-based, so slot 1 reads Players[0].
        const auto& p = rec.Players[static_cast<std::size_t>(slot - 1)];
        added.push_back({slot, game, type, p.Uid, p.Name, description});
    }
    bool isOnList(ReplaySummary& rec, int slot, DbType type) override {
        lookups.emplace_back(slot, type);
        auto& p = rec.Players[static_cast<std::size_t>(slot - 1)];
        const auto& list = type == DbType::MapHacker ? mapHackers : specials;
        // The answer is also written into the summary: row 42 when found and -1 when not, in MhRow
        // for the map-hacker list and in SpecRow for the other list.
        const bool found = list.count(p.Uid) != 0;
        (type == DbType::MapHacker ? p.MhRow : p.SpecRow) = found ? 42 : -1;
        return found;
    }
};

}  // namespace vx::test
