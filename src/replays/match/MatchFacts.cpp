/*
 * Turns frame counts into tenths of seconds and of actions per minute with rounded integer
 * division. It also maps the match enums to their texts and each game to its time codes per
 * second.
 */
#include "replays/match/MatchFacts.h"

#include "replays/GameClass.h"

namespace vx {

// (20a + b) / (2b) is floor(10a/b + 1/2). For a = 7, b = 3: 143 / 6 = 23, shown as 2.3. For a = 1,
// b = 4: 24 / 8 = 3, since 2.5 tenths rounds up.
std::uint64_t TenthsOf(std::uint64_t a, std::uint64_t b) {
    if (b == 0)
        return 0;
    return (20 * a + b) / (2 * b);
}

std::string TenthsText(std::uint64_t tenths) {
    // 1205 tenths give "120" + "." + "5".
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::uint64_t SecondsTenths(const MatchFacts& facts) {
    return TenthsOf(facts.Frames, facts.Rate);
}

// 100 actions at rate 30 over 18000 frames: TenthsOf(180000, 18000) = 100 tenths, "10.0". A player
// who left at frame 0 divides by 0 and gets 0.
std::uint64_t ApmTenths(const MatchFacts& facts, const MatchPlayer& player) {
    const std::uint64_t upTo = player.LeftFrame.value_or(facts.Frames);
    return TenthsOf(player.Actions * 60 * facts.Rate, upTo);
}

std::optional<std::uint64_t> LeftAtTenths(const MatchFacts& facts, const MatchPlayer& player) {
    if (!player.LeftFrame)
        return std::nullopt;
    return TenthsOf(*player.LeftFrame, facts.Rate);
}

std::string_view BodyStatusText(BodyStatus status) {
    switch (status) {
        case BodyStatus::Read:
            return "read";
        case BodyStatus::Truncated:
            return "truncated";
        case BodyStatus::Damaged:
            return "damaged";
        case BodyStatus::NotRead:
            return "not read";
        case BodyStatus::NotAReplay:
            // Falls through to the text below, which also answers values outside the enum.
            break;
    }
    return "not a replay";
}

std::string_view LeaveKindText(LeaveKind kind) {
    switch (kind) {
        case LeaveKind::Quit:
            return "quit";
        case LeaveKind::Dropped:
            return "dropped";
        case LeaveKind::Silent:
            return "silent";
        case LeaveKind::None:
            break;
    }
    return "";
}

std::string_view PlayerResultText(PlayerResult r) {
    switch (r) {
        case PlayerResult::Won:
            return "won";
        case PlayerResult::Lost:
            return "lost";
        case PlayerResult::Unknown:
            return "unknown";
        case PlayerResult::None:
            break;
    }
    return "";
}

std::string_view MatchReasonText(MatchReason reason) {
    switch (reason) {
        case MatchReason::SingleSide:
            return "single side";
        case MatchReason::OneSideRemains:
            return "one side remains";
        case MatchReason::ComputerSideRemains:
            return "computer side remains";
        case MatchReason::LastSideToLeave:
            return "last side to leave";
        case MatchReason::NoSideRemains:
            return "no side remains";
        case MatchReason::SeveralSidesRemain:
            break;
    }
    return "several sides remain";
}

// Games without a rate get 0, so their lengths and leave times come out as 0.
std::uint32_t MatchRate(int game) {
    switch (game) {
        case kZH:
        case kCCG:
            return 30;
        case kBFME:
        case kBFME2:
        case kROTWK:
            return 5;
        case kCNC3:
            return 15;
        case kSUPCOM:
            return 10;
        default:
            return 0;
    }
}

}  // namespace vx
