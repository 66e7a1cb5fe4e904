/*
 * Stores text into summary fields, cut to a character limit. assignAnsi converts from the ANSI
 * code page only when some byte is 0x80 or above; otherwise every byte is one character.
 */
#include "replays/ReplaySummary.h"

#include "core/Text.h"

namespace vx {

void assignLimited(std::string& field, std::string_view text, std::size_t maxChars) {
    field.assign(text.substr(0, text::byteLengthOfChars(text, maxChars)));
}

void assignAnsi(std::string& field, std::string_view bytes, std::size_t maxChars) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            assignLimited(field, text::fromAnsi(bytes), maxChars);
            return;
        }
    }
    field.assign(bytes.substr(0, maxChars));
}

}  // namespace vx
