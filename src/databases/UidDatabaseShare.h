#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

class PlayerDatabases;

// The outcome of packing or unpacking a shared UID database: the program's
// message, and for an import the rows added (-1 when nothing was read).
struct ShareResult {
    bool ok = false;
    std::string message;
    int added = -1;
};

// The name a game's UID database has inside a shared archive.
std::string SharedUidEntryName(const std::string& code);

// Packs the program folder's Databases/<code>/UID.xml, as it is on disk, into
// a zip archive holding only that file. The archive is written next to the
// destination and renamed over it only when complete, so a failure leaves
// the destination as it was.
ShareResult ExportUidDatabase(const std::filesystem::path& home, const std::string& code,
                              const std::filesystem::path& zip);

// Reads the game's UID database out of a shared archive (only that entry,
// into memory, never onto disk) and merges it through the add rule of the
// XML import. Archives without the entry, encrypted or oversized entries and
// damaged XML are refused with a message.
ShareResult ImportSharedUidDatabase(PlayerDatabases& store, int game, const std::filesystem::path& zip);
// The same on an archive held in memory; label names it in messages.
ShareResult ImportSharedUidArchive(PlayerDatabases& store, int game, std::string_view archiveBytes,
                                   const std::string& label);

}  // namespace vx
