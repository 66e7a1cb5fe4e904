#pragma once

#include "library/ReplayLibrary.h"

namespace vx {

class GameCatalogue;
namespace sqlite {
class Database;
}

// The library's second pass: what each replay's body says (the real length,
// who won, who left and when, APM), read once per file state with the
// header the index already holds, a chunk at a time so that a pass cut short
// (stopped, or the program killed) goes on where it stopped.
class LibraryBodies final {
public:
    LibraryBodies(sqlite::Database& db, const GameCatalogue& games) : m_db(db), m_games(games) {}

    ResultsKnown readAll(WorkControl& work, unsigned threads);
    ResultsKnown known();

private:
    sqlite::Database& m_db;
    const GameCatalogue& m_games;
};

}  // namespace vx
