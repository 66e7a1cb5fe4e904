#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vx {

// A replay that does not have the shape its reader expects. Readers catch it
// and report an invalid replay; it never leaves a reader.
class FormatError final : public std::runtime_error {
public:
    static constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

    explicit FormatError(const char* what, std::size_t offset = kNoOffset)
        : std::runtime_error(what), m_offset(offset) {}

    // Byte offset in the file where the bytes stopped fitting, kNoOffset when unknown.
    std::size_t offset() const { return m_offset; }

private:
    std::size_t m_offset;
};

// Bounds-checked access to replay bytes with 0-based offsets. Every access
// outside the bytes throws FormatError, which carries the file offset of the
// access when the view knows where its bytes begin in the file (base).
class ByteView final {
public:
    explicit ByteView(std::string_view bytes, std::size_t base = FormatError::kNoOffset)
        : m_bytes(bytes), m_base(base) {}

    std::size_t size() const { return m_bytes.size(); }
    std::string_view bytes() const { return m_bytes; }

    std::uint8_t at(std::size_t offset) const {
        if (offset >= m_bytes.size()) fail("read past the end", offset);
        return static_cast<std::uint8_t>(m_bytes[offset]);
    }
    // count (1..4) bytes at offset, least significant first.
    std::uint32_t le(std::size_t offset, int count) const;
    std::uint16_t le16(std::size_t offset) const { return static_cast<std::uint16_t>(le(offset, 2)); }
    std::uint32_t le32(std::size_t offset) const { return le(offset, 4); }
    std::string_view sub(std::size_t offset, std::size_t count) const;

    // First occurrence of needle at or after from; throws when absent.
    std::size_t find(std::string_view needle, std::size_t from = 0) const;
    // First occurrence of needle at or after from, or npos.
    std::size_t findOrNpos(std::string_view needle, std::size_t from = 0) const;
    // First offset at or after from whose byte and the next are both zero.
    std::size_t findZeroPair(std::size_t from) const;
    // First offset at or after from whose byte is not below limit.
    std::size_t skipBelow(std::size_t from, std::uint8_t limit) const;

private:
    [[noreturn]] void fail(const char* what, std::size_t offset) const;

    std::string_view m_bytes;
    std::size_t m_base;
};

// Four bytes at `at`, least significant first, for readers that have
// checked the bounds themselves (the hot loops of the command streams).
inline std::uint32_t LittleEndian32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

}  // namespace vx
