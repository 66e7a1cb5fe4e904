#pragma once

#include <string>

namespace vx {

class GameCatalogue;
struct MatchFacts;

// One file's match facts as the single JSON line of "vantrix-cli match --json",
// keys in their fixed order.
std::string MatchToJson(const GameCatalogue& games, const MatchFacts& facts, const std::string& file);
// The same as a block of lines for people: length, result, a row per player, messages.
std::string MatchToText(const GameCatalogue& games, const MatchFacts& facts, const std::string& file);

}  // namespace vx
