#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vx {

class GameCatalogue;
struct ReplayRead;

// One read replay as the JSON object of "vantrix-cli info --json".
nlohmann::json SummaryToJson(const GameCatalogue& games, const ReplayRead& read,
                             const std::string& file);
// The same as "Field: value" lines for people.
std::string SummaryToText(const GameCatalogue& games, const ReplayRead& read,
                          const std::string& file);
// One JSON value as a single line of UTF-8.
std::string JsonLine(const nlohmann::json& value);

}  // namespace vx
