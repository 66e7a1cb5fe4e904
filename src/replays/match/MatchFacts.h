#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// How far the command stream after a replay's header was read.
enum class BodyStatus {
    Read,        // every chunk or operation up to the end
    Truncated,   // the file ends inside something that must be complete
    Damaged,     // a value that cannot be
    NotRead,     // a replay of a game whose stream is not read
    NotAReplay,  // the header reader did not take the file
};

// How a player left the game, as far as the stream shows it.
enum class LeaveKind { None, Quit, Dropped, Silent };

// A player's result. Observers have none.
enum class PlayerResult { None, Won, Lost, Unknown };

// Why the game is or is not decided.
enum class MatchReason {
    SingleSide,
    OneSideRemains,
    ComputerSideRemains,
    LastSideToLeave,
    NoSideRemains,
    SeveralSidesRemain,
};

// Actions of one player in one game minute.
struct MinuteActions {
    std::uint32_t minute = 0;
    std::uint32_t actions = 0;

    bool operator==(const MinuteActions&) const = default;
};

// One listed player of a replay with what the stream says of him.
struct MatchPlayer {
    int Slot = 0;
    std::string Name;
    int Team = -1;  // -1 (or any value below 0): no team
    bool Human = false;
    bool Observer = false;
    std::uint64_t Actions = 0;               // always 0 for computers
    std::optional<std::uint64_t> LeftFrame;  // set with Left, also for "silent"
    LeaveKind Left = LeaveKind::None;
    PlayerResult Result = PlayerResult::Unknown;
    // Actions per game minute, in the order the minutes were first met (for charts).
    std::vector<MinuteActions> PerMinute;

    bool operator==(const MatchPlayer&) const = default;
};

// A beacon or chat line.
struct MatchMessage {
    std::uint64_t Frame = 0;
    int Slot = 0;
    std::string Text;

    bool operator==(const MatchMessage&) const = default;
};

// What the body of one replay proves: its real length, who left and when,
// how fast each player played and, only where the stream proves it, who won.
struct MatchFacts {
    BodyStatus Body = BodyStatus::NotAReplay;
    int Game = -1;                           // catalogue index; -1 for "not a replay"
    std::optional<std::uint64_t> BodyError;  // offset of the first chunk not read
    std::uint32_t Rate = 0;                  // time codes per second
    std::uint64_t Frames = 0;                // last time code read
    std::optional<int> Recorder;
    bool ActionsKnown = true;  // false where the stream's orders are not told apart (C&C3)
    std::vector<MatchPlayer> Players;
    bool Decided = false;
    std::vector<int> Winners;
    MatchReason Reason = MatchReason::SingleSide;
    std::vector<MatchMessage> Messages;

    // Whether the body was read at all (read, truncated or damaged).
    bool hasBody() const {
        return Body == BodyStatus::Read || Body == BodyStatus::Truncated ||
               Body == BodyStatus::Damaged;
    }

    bool operator==(const MatchFacts&) const = default;
};

// The exact quotient a/b in tenths, halves rounded up; 0 when b is 0.
std::uint64_t TenthsOf(std::uint64_t a, std::uint64_t b);
// Tenths written as a number with one decimal: 3 -> "0.3", 1200 -> "120.0".
std::string TenthsText(std::uint64_t tenths);

// The real length in tenths of a second.
std::uint64_t SecondsTenths(const MatchFacts& facts);
// Actions per minute in tenths, up to the player's leave frame (or the end).
std::uint64_t ApmTenths(const MatchFacts& facts, const MatchPlayer& player);
// When the player left, in tenths of a second; nullopt when he did not.
std::optional<std::uint64_t> LeftAtTenths(const MatchFacts& facts, const MatchPlayer& player);

// The texts of the command line and the index.
std::string_view BodyStatusText(BodyStatus status);
std::string_view LeaveKindText(LeaveKind kind);     // "" for None
std::string_view PlayerResultText(PlayerResult r);  // "" for None
std::string_view MatchReasonText(MatchReason reason);

// Time codes per second of a game's command stream; 0 when it is not read.
std::uint32_t MatchRate(int game);

}  // namespace vx
