/*
 * Byte and text helpers shared by the replay readers. The 1-based wrappers follow how the formats
 * are described and reject position 0 before converting to the 0-based offsets used underneath.
 */
#include "replays/ReaderHelpers.h"

#include "core/Numbers.h"
#include "core/Text.h"
#include "replays/ByteView.h"
#include "replays/SetupText.h"

namespace vx {

std::string TakeKey(std::string& buffer, std::string_view key, bool wantValue) {
    // The buffer is moved into SetupText and the remainder copied back, so the caller's buffer
    // ends up holding the text without the entry.
    SetupText text(std::move(buffer));
    std::string value = text.take(key, wantValue);
    buffer = std::string(text.view());
    return value;
}

WideText wideTextAtOffset(std::string_view bytes, std::size_t offset) {
    if (offset >= bytes.size()) throw FormatError("text past the end");
    WideText out;
    std::size_t i = offset;
    while (i + 1 < bytes.size() && (bytes[i] != 0 || bytes[i + 1] != 0)) i += 2;
    out.units = (i - offset) / 2;
    out.terminated = i + 1 < bytes.size();
    // For bytes "A\0\0\0" at offset 0 the scan stops at 2: units 1, terminated, end 4.
    out.end = out.terminated ? i + 2 : bytes.size();
    // Only the first kWideTextUnits units are converted, while units and end still describe the
    // whole text.
    const std::size_t kept = std::min(out.units, kWideTextUnits);
    out.text = text::fromUtf16LE(bytes.substr(offset, kept * 2));
    return out;
}

std::string WideTextAt(std::string_view bytes, std::size_t position) {
    if (position == 0) throw FormatError("position 0");
    return wideTextAtOffset(bytes, position - 1).text;
}

std::uint32_t ReadLE(std::string_view bytes, std::size_t position, int count) {
    if (position == 0) throw FormatError("position 0");
    return ByteView(bytes).le(position - 1, count);
}

std::string IpToUid(std::string_view dotted) {
    std::string out;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        std::size_t end = dotted.size();
        if (part < 3) {
            end = dotted.find('.', start);
            if (end == std::string_view::npos) return {};
        }
        const auto n = numbers::parseInt(dotted.substr(start, end - start));
        if (!n) return {};
        out += numbers::toHex(static_cast<std::uint32_t>(*n), 2);
        start = end + 1;
    }
    return out;
}

}  // namespace vx
