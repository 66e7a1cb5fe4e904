/*
 * Loads and saves the library's folders and named searches as a JSON file under the program
 * folder. Load reads leniently, keeping only entries of the right types, and sorts searches by
 * name. save writes the same layout with keys in a fixed order through an atomic replace.
 */
#include "library/LibraryChoices.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/RegularFile.h"

namespace vx {

namespace fs = std::filesystem;

fs::path LibraryChoices::FileIn(const fs::path& programFolder) {
    return programFolder / "Library" / "library.json";
}

std::optional<LibraryChoices> LibraryChoices::Load(const fs::path& file, std::string* why) {
    std::error_code ec;
    // A file that is not there, or whose existence cannot be checked, gives nullopt with why
    // untouched.
    if (!fs::exists(file, ec)) return std::nullopt;
    const RegularFileRead read = ReadRegularFile(file, 16u << 20);
    auto fail = [why](std::string reason) -> std::optional<LibraryChoices> {
        if (why != nullptr) *why = std::move(reason);
        return std::nullopt;
    };
    if (!read.ok) return fail(file.string() + ": " + read.why);
    // Parses without exceptions, so bad JSON comes back discarded instead of throwing.
    const nlohmann::json j = nlohmann::json::parse(read.bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail(file.string() + " is not a library's choices");
    LibraryChoices c;
    if (const auto it = j.find("Folders"); it != j.end() && it->is_array()) {
        for (const auto& f : *it) {
            if (f.is_string()) c.folders.push_back(f.get<std::string>());
        }
    }
    if (const auto it = j.find("Searches"); it != j.end() && it->is_array()) {
        for (const auto& s : *it) {
            // A search without a string Name is dropped, and non-string arguments are dropped one
            // by one.
            if (!s.is_object() || !s.contains("Name") || !s["Name"].is_string()) continue;
            std::vector<std::string> arguments;
            if (s.contains("Arguments") && s["Arguments"].is_array()) {
                for (const auto& a : s["Arguments"]) {
                    if (a.is_string()) arguments.push_back(a.get<std::string>());
                }
            }
            c.searches.emplace_back(s["Name"].get<std::string>(), std::move(arguments));
        }
    }
    std::sort(c.searches.begin(), c.searches.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return c;
}

std::string LibraryChoices::save(const fs::path& file) const {
    // ordered_json keeps Folders before Searches and Name before Arguments, as inserted.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["Folders"] = folders;
    nlohmann::ordered_json searchList = nlohmann::ordered_json::array();
    for (const auto& [name, arguments] : searches) {
        nlohmann::ordered_json s = nlohmann::ordered_json::object();
        s["Name"] = name;
        s["Arguments"] = arguments;
        searchList.push_back(std::move(s));
    }
    j["Searches"] = std::move(searchList);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Uses a two-space indent; invalid UTF-8 in a name or argument is replaced rather than
    // throwing.
    return ReplaceFileAtomically(file, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace vx
