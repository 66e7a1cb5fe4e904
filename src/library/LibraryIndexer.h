#pragma once

#include <filesystem>

#include "library/ReplayLibrary.h"

namespace vx {

class GameCatalogue;
namespace sqlite {
class Database;
}

// The header pass of the library: walks the folders, stats every file and
// compares it with the index's rows held in memory (one read per folder);
// what is new or changed is read (pooled) and written in batched
// transactions with prepared statements; what left the folders goes.
class LibraryIndexer final {
public:
    LibraryIndexer(sqlite::Database& db, const GameCatalogue& games) : m_db(db), m_games(games) {}

    RefreshCounts refresh(WorkControl& work, unsigned threads);
    bool indexNow(const std::filesystem::path& file);

private:
    sqlite::Database& m_db;
    const GameCatalogue& m_games;
};

}  // namespace vx
