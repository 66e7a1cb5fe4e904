#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vx {

struct ReplayContext;

// The current summary of ctx as the JSON object of "vantrix-cli info --json".
nlohmann::json SummaryToJson(const ReplayContext& ctx, const std::string& file, bool valid);
// The same as "Field: value" lines for people.
std::string SummaryToText(const ReplayContext& ctx, const std::string& file, bool valid);
// One JSON value as a single line of UTF-8.
std::string JsonLine(const nlohmann::json& value);

}  // namespace vx
