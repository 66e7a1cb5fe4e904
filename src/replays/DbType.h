#pragma once

namespace vx {

// The three player lists kept per game, in their fixed order: every player
// seen (UID), the map hackers (MH) and the special list (SPEC).
enum class DbType { Uid = 0, MapHacker = 1, Special = 2 };

}  // namespace vx
