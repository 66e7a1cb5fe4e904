#pragma once

// One fuzz input read as a shared UID database archive and merged into an
// empty Zero Hour list in memory. Shared by the libFuzzer target and the
// test that replays saved inputs. Returns false when the merge filed a head
// row whose identity is no valid UID.
#include <filesystem>
#include <string>

#include "databases/DatabaseType.h"
#include "databases/PlayerDatabases.h"
#include "databases/UidDatabaseShare.h"
#include "replays/GameCatalogue.h"
#include "settings/Settings.h"

namespace vx::fuzz {

inline bool readUidShareInput(const std::string& bytes) {
    static const GameCatalogue games;
    // Nothing here reads or writes a file: the archive is in memory and the
    // store is never loaded or saved.
    Settings settings(std::filesystem::path("/nonexistent/vantrix-fuzz/Options.ini"), "/nonexistent/vantrix-fuzz/");
    PlayerDatabases store(games, settings, "/nonexistent/vantrix-fuzz/", [](int) { return true; });
    store.setInUse(0, true);
    ImportSharedUidArchive(store, 0, bytes, "fuzz.zip");
    for (const DbRow& row : store.table(0, DbType::Uid)->rows()) {
        if (row.uid != " " && !row.uid.empty() && !IsValidUid(row.uid)) return false;
    }
    return true;
}

}  // namespace vx::fuzz
