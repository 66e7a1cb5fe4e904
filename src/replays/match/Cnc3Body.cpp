/*
 * Walks the chunk stream of a C&C3 replay and records the last complete chunk's time code as
 * Frames, since the orders themselves are not told apart. chunksEnd first trims a trailing footer
 * so its bytes are not taken for chunks. The first chunk's offset is the 32-bit value eight bytes
 * before the stream tag, added to the tag's position. MatchTally records where and why the walk
 * stopped.
 */
#include "replays/match/Cnc3Body.h"

#include <cstdint>

#include "replays/ByteView.h"
#include "replays/match/MatchTally.h"

namespace vx {

namespace {

constexpr std::string_view kFooter = "C&C3 REPLAY FOOTER";
constexpr std::string_view kStreamTag{"CNC3RPL\0", 8};
constexpr std::uint32_t kEndOfBody = 0x7FFFFFFF;

// Where the chunks end: at the footer when the file has one.
std::size_t chunksEnd(std::string_view file, bool& footer) {
    footer = false;
    if (file.size() < 4)
        return file.size();
    const std::uint32_t length = LittleEndian32(file, file.size() - 4);
    if (length < kFooter.size() || length > file.size())
        return file.size();
    const std::size_t at = file.size() - length;
    if (file.substr(at, kFooter.size()) != kFooter)
        return file.size();
    footer = true;
    return at;
}

}  // namespace

void ReadCnc3Body(std::string_view file, MatchFacts& facts) {
    MatchTally tally(facts);
    facts.ActionsKnown = false;
    bool footer = false;
    const std::size_t end = chunksEnd(file, footer);
    // Running out of chunks is damage when the footer says where they end.
    const BodyStatus shortStatus = footer ? BodyStatus::Damaged : BodyStatus::Truncated;

    const std::size_t tag = file.find(kStreamTag);
    if (tag == std::string_view::npos || tag < 8)
        return tally.stop(BodyStatus::Truncated, file.size());
    // Summed in 64 bits so a large stored offset cannot wrap before it is compared with end.
    const std::uint64_t first = std::uint64_t{tag} + LittleEndian32(file, tag - 8);
    if (first > end)
        return tally.stop(shortStatus, file.size());

    auto pos = static_cast<std::size_t>(first);
    for (;;) {
        // pos never passes end: it starts at most at end, and each step moves it only across a
        // chunk already checked to fit, so end - pos cannot wrap.
        if (end - pos < 4)
            return tally.stop(shortStatus, pos);
        const std::uint32_t timeCode = LittleEndian32(file, pos);
        if (timeCode == kEndOfBody)
            return tally.stop(BodyStatus::Read, std::nullopt);
        if (end - pos < 5)
            return tally.stop(shortStatus, pos);
        const auto type = static_cast<std::uint8_t>(file[pos + 4]);
        if (type < 1 || type > 4)
            return tally.stop(BodyStatus::Damaged, pos);
        if (end - pos < 9)
            return tally.stop(shortStatus, pos);
        const std::uint64_t size = LittleEndian32(file, pos + 5);
        // A chunk is a 4-byte time code, a type byte, a 4-byte size, the payload and a 4-byte word
        // that must be zero: 13 + size bytes in all.
        if (end - pos - 9 < size + 4)
            return tally.stop(shortStatus, pos);
        if (LittleEndian32(file, pos + 9 + static_cast<std::size_t>(size)) != 0) {
            return tally.stop(BodyStatus::Damaged, pos);
        }
        // Frames is set only after the whole chunk has been checked.
        facts.Frames = timeCode;
        pos += 13 + static_cast<std::size_t>(size);
    }
}

}  // namespace vx
