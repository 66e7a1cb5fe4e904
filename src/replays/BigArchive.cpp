/*
 * Reads the index of a .big archive once, at Open, and keeps only the file's path, so each read
 * opens the file anew and seeks to the entry's offset from the file's start. Open returns an
 * archive or an error text. Entries whose bytes would run past the file's end are kept apart by
 * name in m_damaged.
 */
#include "replays/BigArchive.h"

#include <fstream>

namespace vx {

namespace fs = std::filesystem;

namespace {

std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

BigArchive::Opened BigArchive::Open(const fs::path& file) {
    Opened out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = "cannot be opened";
        return out;
    }
    std::error_code ec;
    const std::uintmax_t fileSize = fs::file_size(file, ec);
    if (ec) {
        out.error = "cannot be opened";
        return out;
    }
    unsigned char head[16];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        out.error = "not a .big archive";
        return out;
    }
    const std::string magic(reinterpret_cast<const char*>(head), 4);
    if (magic != "BIGF" && magic != "BIG4") {
        out.error = "not a .big archive";
        return out;
    }
    const std::uint32_t count = bigEndian(head + 8);
    // indexEnd counts from the file's start, so the index is the indexEnd - 16 bytes after the
    // header; testing indexEnd < 16 first keeps that subtraction from wrapping. The count check
    // bounds the loop before anything is read: with indexEnd 34, the 18 index bytes allow at most
    // two entries.
    const std::uint32_t indexEnd = bigEndian(head + 12);
    // Each entry takes at least nine bytes: offset, size and a terminator.
    if (indexEnd < 16 || indexEnd > fileSize || indexEnd - 16 > kMaxIndexBytes ||
        std::uint64_t{count} * 9 > indexEnd - 16) {
        out.error = "damaged index";
        return out;
    }
    std::string index(indexEnd - 16, '\0');
    if (!in.read(index.data(), static_cast<std::streamsize>(index.size()))) {
        out.error = "damaged index";
        return out;
    }
    std::unique_ptr<BigArchive> archive(new BigArchive(file));
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // This is checked for each entry as well, because names longer than one byte use up the
        // room that the count check allowed.
        if (index.size() - at < 9) {
            out.error = "damaged index";
            return out;
        }
        BigEntry e;
        e.offset = bigEndian(reinterpret_cast<const unsigned char*>(index.data() + at));
        e.size = bigEndian(reinterpret_cast<const unsigned char*>(index.data() + at + 4));
        at += 8;
        const std::size_t end = index.find('\0', at);
        if (end == std::string::npos) {
            out.error = "damaged index";
            return out;
        }
        e.name = index.substr(at, end - at);
        at = end + 1;
        // The sum is taken in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32
        // bits and pass.
        if (std::uint64_t{e.offset} + e.size > fileSize) {
            archive->m_damaged.push_back(e.name);
        } else {
            archive->m_entries.push_back(std::move(e));
        }
    }
    out.archive = std::move(archive);
    return out;
}

std::optional<std::string> BigArchive::read(const BigEntry& entry, std::size_t limit) const {
    // The limit is tested before the buffer is made, so a huge claimed size allocates nothing.
    if (entry.size > limit) return std::nullopt;
    std::ifstream in(m_file, std::ios::binary);
    if (!in.seekg(entry.offset)) return std::nullopt;
    std::string bytes(entry.size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
}

}  // namespace vx
