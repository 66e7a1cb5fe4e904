#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "library/ReplayLibrary.h"

namespace vx {

class GameCatalogue;
namespace sqlite {
class Database;
}

// The index's secondary indexes as SQL ("CREATE INDEX IF NOT EXISTS ..."),
// and their names.
const std::vector<std::pair<const char*, const char*>>& LibraryIndexes();

// The header pass of the library: walks the folders, stats every file and
// compares it with the index's rows held in memory (one read in all);
// what is new or changed is read (pooled) and written in batched
// transactions with prepared statements; what left the folders goes. An
// empty index is filled without its secondary indexes, which are made
// once at the end (also when the pass is stopped).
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
