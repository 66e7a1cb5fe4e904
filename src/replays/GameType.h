#pragma once

#include <string>

namespace vx {

struct ReplaySummary;

// The players' division into teams ("1v1", "2v2", "1v1v1", "1" ...): players
// without a team count one each, then teams 0 to 3 in order; empty slots and
// observers are left out. Empty when there are no players.
std::string BuildGameType(const ReplaySummary& rec);

}  // namespace vx
