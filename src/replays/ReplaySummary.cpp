#include "replays/ReplaySummary.h"

#include "core/Text.h"

namespace vx {

void assignLimited(std::string& field, std::string_view text, std::size_t maxChars) {
    field.assign(text.substr(0, text::byteLengthOfChars(text, maxChars)));
}

}  // namespace vx
