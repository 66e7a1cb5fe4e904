#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

#include "library/LibraryStats.h"

namespace vx {

// The statistics as `library stats --json` prints them: the counts, and
// beside them the results, APM and runs (runs only for one player).
nlohmann::json StatsToJson(const LibraryStats& stats, bool onePlayer);
// The same for reading, one fact a line.
void PrintStats(const LibraryStats& stats, bool onePlayer, std::ostream& out);

}  // namespace vx
