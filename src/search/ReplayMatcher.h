#pragma once

#include <string>

namespace vx {

struct GameClass;
struct ReplayRead;
struct SearchCriteria;

// Whether a read replay is a find: a valid replay of the searched game that
// meets every criterion set. game is the catalogue entry of criteria.game.
bool MatchesSearch(const SearchCriteria& criteria, const ReplayRead& read, const GameClass& game);

namespace search_rules {
// The single tests, as the Find window applies them to one replay.
bool FactionTest(const SearchCriteria& criteria, const ReplayRead& read, const GameClass& game);
bool UidTest(const std::string& mask, const ReplayRead& read);
bool NameTest(const std::string& pattern, const ReplayRead& read);
}  // namespace search_rules

}  // namespace vx
