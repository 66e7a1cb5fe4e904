#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vx {

// How a replay read ended.
enum class ReadStatus {
    Valid,       // the file is a replay of a known game and was summarised
    NotAReplay,  // the file was read but is not a replay (or not a regular file)
    Missing,     // there is no such file
    Unreadable,  // the file exists but could not be opened or read
};

// The outcome of one replay read: a status, and for a failure the reason in
// words and, where the reader knows it, the byte offset at which the bytes
// stopped making sense. Converts to true only for a valid replay.
struct ReadResult {
    ReadStatus status = ReadStatus::NotAReplay;
    std::string reason;
    std::optional<std::size_t> offset;

    explicit operator bool() const { return status == ReadStatus::Valid; }
    bool valid() const { return status == ReadStatus::Valid; }

    static ReadResult Valid() { return {ReadStatus::Valid, {}, std::nullopt}; }
    static ReadResult NotAReplay(std::string why, std::optional<std::size_t> at = std::nullopt) {
        return {ReadStatus::NotAReplay, std::move(why), at};
    }
    static ReadResult Missing(std::string why) { return {ReadStatus::Missing, std::move(why), std::nullopt}; }
    static ReadResult Unreadable(std::string why) {
        return {ReadStatus::Unreadable, std::move(why), std::nullopt};
    }

    // "valid", "not a replay", "missing" or "unreadable".
    const char* statusText() const;
    // The status with its reason and offset, for messages and logs.
    std::string describe() const;
};

}  // namespace vx
