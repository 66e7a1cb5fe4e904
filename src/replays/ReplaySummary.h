#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// Longest texts the summary keeps, in characters.
namespace limits {
inline constexpr std::size_t kDate = 10;
inline constexpr std::size_t kTime = 8;
inline constexpr std::size_t kVersion = 35;
inline constexpr std::size_t kBuildDate = 65;
inline constexpr std::size_t kMap = 50;
inline constexpr std::size_t kGameType = 16;
inline constexpr std::size_t kExeId = 8;
inline constexpr std::size_t kName = 28;
inline constexpr std::size_t kUid = 10;
inline constexpr std::size_t kPort = 10;
}  // namespace limits

inline constexpr int kSlotCount = 8;
inline constexpr std::uint8_t kUnknownRecorder = 255;

// One player slot of a replay.
struct PlayerSlot {
    std::string Name;
    char Kind = 'X';  // 'H' human, 'C' computer, 'X' empty
    std::string Uid;
    std::uint8_t AiLevel = 0;
    std::string Port;
    std::int8_t Colour = 0;
    std::int8_t Faction = 0;  // -2 observer, -1 random
    std::int8_t Team = 0;     // 0..3, -1 no team
    bool MapHacker = false;
    bool Special = false;
    std::int32_t MhRow = 0;
    std::int32_t SpecRow = 0;

    bool operator==(const PlayerSlot&) const = default;
};

// What a replay holds, as the readers leave it. One current instance per
// program; each successful read overwrites the fields its reader sets.
struct ReplaySummary {
    std::string Date;
    std::string Time;
    std::string Version;
    std::string BuildDate;
    std::string Map;  // game code, backslash, map name
    std::string SettingsText;
    std::string MapTitle;
    std::array<PlayerSlot, kSlotCount> Players{};
    std::uint8_t Rating = 0;
    std::uint8_t Game = 0;
    bool QuickMatch = false;
    std::string GameType;
    std::uint8_t RecorderSlot = 0;
    std::int32_t Seed = 0;
    std::int32_t Length = 0;  // seconds, 0 = unknown
    std::string ExeId;
    std::string FileName;

    bool operator==(const ReplaySummary&) const = default;
};

// Stores at most maxChars characters of UTF-8 text into a summary field.
void assignLimited(std::string& field, std::string_view text, std::size_t maxChars);
// The same for text bytes in the games' 8-bit code page (see text::fromAnsi).
void assignAnsi(std::string& field, std::string_view bytes, std::size_t maxChars);

}  // namespace vx
