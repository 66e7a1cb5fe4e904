#pragma once

// One fuzz input read as a downloaded cheater-list page, for Zero Hour and
// for Generals, and filed into empty lists. Shared by the libFuzzer target
// and the test that replays saved inputs. Returns false when something was
// filed that the lists must never hold: a head row whose identity is not a
// valid UID, or a name with a control character. (The listing itself may
// show an entry with an empty or zero UID, as the page gave it.)
#include <filesystem>
#include <string>

#include "databases/CheaterListPage.h"
#include "databases/DatabaseType.h"
#include "databases/PlayerDatabases.h"
#include "replays/GameCatalogue.h"
#include "settings/Settings.h"

namespace vx::fuzz {

inline bool readCheaterPageInput(const std::string& bytes) {
    static const GameCatalogue games;
    // Filing reads and writes no settings; the store is never loaded or saved.
    Settings settings(std::filesystem::path("/nonexistent/vantrix-fuzz/Options.ini"), "/nonexistent/vantrix-fuzz/");
    for (int game : {0, 1}) {
        CheaterPage page = ReadCheaterPage(bytes, game);
        PlayerDatabases store(games, settings, "/nonexistent/vantrix-fuzz/", [](int) { return true; });
        store.setInUse(game, true);
        FileCheaterEntries(store, game, page.entries);
        for (DbType type : {DbType::MapHacker, DbType::Special}) {
            const DatabaseTable* table = store.table(game, type);
            if (table == nullptr) continue;
            for (const DbRow& row : table->rows()) {
                if (row.uid != " " && !IsValidUid(row.uid)) return false;
                for (char c : row.name) {
                    if (static_cast<unsigned char>(c) < 0x20) return false;
                }
            }
        }
    }
    return true;
}

}  // namespace vx::fuzz
