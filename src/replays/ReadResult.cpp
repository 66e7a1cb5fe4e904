/*
 * Turns a read outcome into text for messages and logs.
 */
#include "replays/ReadResult.h"

namespace vx {

const char* ReadResult::statusText() const {
    switch (status) {
        case ReadStatus::Valid:
            return "valid";
        case ReadStatus::NotAReplay:
            return "not a replay";
        case ReadStatus::Missing:
            return "missing";
        case ReadStatus::Unreadable:
            return "unreadable";
    }
    // Reached only for a value outside the enumerators, which reads as not a replay.
    return "not a replay";
}

std::string ReadResult::describe() const {
    std::string text = statusText();
    if (!reason.empty()) text += ": " + reason;
    // NotAReplay("no Relic game tag", 4) gives "not a replay: no Relic game tag (at byte 4)".
    if (offset) text += " (at byte " + std::to_string(*offset) + ")";
    return text;
}

}  // namespace vx
