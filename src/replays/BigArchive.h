#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// One file inside a .big archive.
struct BigEntry {
    std::string name;  // as the archive stores it ("maps\\alpine assault\\alpine assault.tga")
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// A .big archive of the SAGE games: "BIGF" or "BIG4", the archive's size
// (little-endian), then the number of entries and the end of the index (both
// big-endian); the index holds per entry its offset, its size (big-endian)
// and its zero-terminated name. Only the index is read at open; an entry's
// bytes are read when asked for, up to a limit.
class BigArchive final {
public:
    struct Opened {
        std::unique_ptr<BigArchive> archive;
        std::string error;  // why nothing was opened: "not a .big archive", "damaged index"...
    };
    static Opened Open(const std::filesystem::path& file);

    // The index cannot claim more than this: a larger one is damaged.
    static constexpr std::uint32_t kMaxIndexBytes = 64u << 20;

    const std::vector<BigEntry>& entries() const { return m_entries; }
    // Entries the index lists beyond the archive's end (left out of entries()).
    const std::vector<std::string>& damaged() const { return m_damaged; }
    const std::filesystem::path& file() const { return m_file; }

    // An entry's bytes; nullopt when it is larger than limit or cannot be read.
    std::optional<std::string> read(const BigEntry& entry, std::size_t limit) const;

private:
    explicit BigArchive(std::filesystem::path file) : m_file(std::move(file)) {}

    std::filesystem::path m_file;
    std::vector<BigEntry> m_entries;
    std::vector<std::string> m_damaged;
};

}  // namespace vx
