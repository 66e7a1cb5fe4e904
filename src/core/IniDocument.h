#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx {

// The text of an INI file held in memory, read and changed with the Windows
// private-profile rules: sections and keys match without regard to (ASCII)
// case, only the first section of a name counts, values are trimmed and lose
// one pair of enclosing quotes when read, and a write changes the first such
// key in place or adds it at the end of its section (or a new section at the
// end). Lines that are neither sections nor keys are kept as they are.
// Reads are answered from an index built once per change, so reading many
// keys costs one pass over the text.
class IniDocument final {
public:
    IniDocument() = default;
    // Lines end in LF or CR LF.
    explicit IniDocument(std::string_view text);

    // The value, or nullopt when the section or the key is missing.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;
    void write(std::string_view section, std::string_view key, std::string_view value);
    // Whether something was removed.
    bool eraseKey(std::string_view section, std::string_view key);
    bool eraseSection(std::string_view section);

    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // The whole text, each line ended by LF.
    std::string text() const;
    bool empty() const { return m_lines.empty(); }

private:
    void changed() { m_indexed = false; }
    void buildIndex() const;

    std::vector<std::string> m_lines;
    // lower-case section name -> lower-case key -> raw value (first of each)
    mutable std::unordered_map<std::string, std::unordered_map<std::string, std::string>> m_index;
    mutable bool m_indexed = false;
};

}  // namespace vx
