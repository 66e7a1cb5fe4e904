#pragma once

namespace vx {

class PlayerDatabaseHook;
struct ReplaySummary;

// Files the identity and name of a human player (slot 1..8) the way every
// reader does: into the game's UID list, then, when the identity is on the
// special list or the map-hacker list, sets the slot's flag and files the
// name there too (special entries with the description "-").
void FilePlayer(PlayerDatabaseHook& db, ReplaySummary& rec, int slotNo);

}  // namespace vx
