#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vx {

// What the player chose for the library: its folders in order and the
// searches he saved. They live in a small file of their own beside the index
// (Library/library.json), replaced in one step at each change; the index is
// only a cache rebuilt from them, so a damaged index loses nothing chosen.
struct LibraryChoices {
    std::vector<std::string> folders;  // absolute, no trailing separator
    std::vector<std::pair<std::string, std::vector<std::string>>> searches;  // name, arguments (by name)

    static std::filesystem::path FileIn(const std::filesystem::path& programFolder);

    // Reads the file; nullopt when it is missing. A file that cannot be read
    // as choices gives nullopt too, with why.
    static std::optional<LibraryChoices> Load(const std::filesystem::path& file, std::string* why = nullptr);
    // Replaces the file in one step; the reason when that failed.
    std::string save(const std::filesystem::path& file) const;

    bool operator==(const LibraryChoices&) const = default;
};

}  // namespace vx
