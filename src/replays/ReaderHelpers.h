#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// Removes the first entry "key...;" from a game-setup buffer and returns the
// text between the key and the ';' (when wantValue). The key is found as a
// plain substring, so the order in which keys are taken matters. An absent key
// gives "" and leaves the buffer alone; an entry without ';' runs to the end.
std::string TakeKey(std::string& buffer, std::string_view key, bool wantValue = true);

// A zero-terminated UTF-16LE text found in replay bytes.
struct WideText {
    std::string text;         // UTF-8, at most kWideTextUnits code units converted
    std::size_t units = 0;    // code units before the terminator
    std::size_t end = 0;      // 0-based offset just after the terminator
    bool terminated = false;  // false when the bytes ended first
};
inline constexpr std::size_t kWideTextUnits = 128;

// The UTF-16 text at a 0-based offset. It ends at the first zero code unit at
// an even distance from its start (or at the end of the bytes). Throws
// FormatError when the offset lies outside the bytes.
WideText wideTextAtOffset(std::string_view bytes, std::size_t offset);
// The same at a 1-based position, as the file formats are described.
std::string WideTextAt(std::string_view bytes, std::size_t position);

// count bytes at a 1-based position as an unsigned little-endian number.
std::uint32_t ReadLE(std::string_view bytes, std::size_t position, int count);

// A dotted address as eight (or more) hex digits: 192.168.1.1 -> C0A80101;
// empty when a part is not a number.
std::string IpToUid(std::string_view dotted);

}  // namespace vx
