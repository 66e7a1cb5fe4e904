/*
 * Files one human player in the player databases in the order all readers share: UID list first,
 * then the special and map-hacker lists only when the identity is on them.
 */
#include "replays/PlayerFiling.h"

#include "replays/PlayerDatabaseHook.h"
#include "replays/ReplaySummary.h"

namespace vx {

void FilePlayer(PlayerDatabaseHook& db, ReplaySummary& rec, int slotNo) {
    // slotNo is 1-based (1..8), so slot 1 is Players[0]; nothing here checks the range.
    PlayerSlot& slot = rec.Players[static_cast<std::size_t>(slotNo - 1)];
    db.add(rec, slotNo, rec.Game, DbType::Uid, std::nullopt);
    slot.Special = db.isOnList(rec, slotNo, DbType::Special);
    if (slot.Special) db.add(rec, slotNo, rec.Game, DbType::Special, std::string("-"));
    slot.MapHacker = db.isOnList(rec, slotNo, DbType::MapHacker);
    if (slot.MapHacker) db.add(rec, slotNo, rec.Game, DbType::MapHacker, std::nullopt);
}

}  // namespace vx
