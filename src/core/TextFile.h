#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// Lines of a small text file (CR LF or LF); nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file);
// Writes the lines (LF endings), replacing the file in one step; false on error.
bool WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace vx
