#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniDocument.h"

namespace vx {

// An INI file read and written with the Windows private-profile rules:
// sections and keys match without regard to (ASCII) case, values are trimmed
// and lose one pair of enclosing quotes when read, every call reads or writes
// the file itself (nothing is cached) and the first write creates the file.
// Writes replace the file in one step, so a crash leaves the old or the new one.
class IniFile final {
public:
    explicit IniFile(std::filesystem::path path) : m_path(std::move(path)) {}

    const std::filesystem::path& path() const { return m_path; }

    // The value, or nullopt when the file, the section or the key is missing.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // Writes one value; false when the file cannot be written.
    bool write(std::string_view section, std::string_view key, std::string_view value);
    // Removes a key or a whole section; false when the file cannot be written.
    bool eraseKey(std::string_view section, std::string_view key);
    bool eraseSection(std::string_view section);

    // The same read over an INI text held in memory.
    static std::optional<std::string> readText(std::string_view text, std::string_view section, std::string_view key);

    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // The last write error ("" when the last write worked).
    const std::string& lastError() const { return m_error; }

    // The whole file as a document (empty when it is missing or not a
    // regular file), and a document written back in one step.
    IniDocument load() const;
    bool save(const IniDocument& document);

private:

    std::filesystem::path m_path;
    std::string m_error;
};

}  // namespace vx
