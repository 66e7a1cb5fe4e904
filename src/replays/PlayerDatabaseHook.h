#pragma once

#include <optional>
#include <string>

#include "replays/DbType.h"

namespace vx {

struct ReplaySummary;


// What the readers need from the player databases. The databases implement it;
// a reader given no hook skips its database steps.
class PlayerDatabaseHook {
public:
    virtual ~PlayerDatabaseHook() = default;

    // Whether the databases have finished loading.
    virtual bool databasesLoaded() const = 0;
    // Files the identity and name of slot (1..8) of the summary in the game's
    // list of the given type, with the type's row colour and an optional description.
    virtual void add(const ReplaySummary& rec, int slot, int game, DbType type,
                     const std::optional<std::string>& description) = 0;
    // Whether the identity of slot (1..8) is on the game's map-hacker or special
    // list; records the row found in the slot's MhRow or SpecRow.
    virtual bool isOnList(ReplaySummary& rec, int slot, DbType type) = 0;
};

}  // namespace vx
