#pragma once

#include <functional>
#include <vector>

#include "library/ReplayLibrary.h"

namespace vx {

class GameCatalogue;
struct LibraryQuery;
namespace sqlite {
class Database;
}

// A library search: each criterion becomes SQL over the index's columns
// and its players table, which picks the candidates in walk order (a
// superset of the finds); the search's own rule (MatchesLibraryQuery) then
// has the last word on each candidate, so the finds are what a search over
// the files gives.
class LibrarySearch final {
public:
    LibrarySearch(sqlite::Database& db, const GameCatalogue& games) : m_db(db), m_games(games) {}

    std::vector<LibraryEntry> find(const LibraryQuery& query, WorkControl& work);
    // The candidates of the query in walk order, with their reads (and,
    // withBody, what their bodies say). The visitor may take the entry.
    void candidates(const LibraryQuery& query, bool withBody, WorkControl& work,
                    const std::function<void(LibraryEntry&)>& visit);

private:
    sqlite::Database& m_db;
    const GameCatalogue& m_games;
};

// A "*"/"?" pattern as a GLOB pattern that matches at least what the pattern
// does (upper case; GLOB's own brackets made plain).
std::string GlobOf(const std::string& pattern);

}  // namespace vx
