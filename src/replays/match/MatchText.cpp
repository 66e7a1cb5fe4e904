/*
 * Formats match facts as text for display. Players are found by slot, and when none is listed or
 * the name is empty the slot is shown as "Slot N", counted from 1.
 */
#include "replays/match/MatchText.h"

namespace vx {

std::string ClockText(std::uint64_t seconds) {
    const std::uint64_t hours = seconds / 3600;
    // 3723 seconds give 1 hour, 2 minutes, 3 seconds, shown "1:02:03"; 425 seconds give "7:05".
    const std::uint64_t minutes = seconds / 60 % 60;
    const std::uint64_t secs = seconds % 60;
    const auto two = [](std::uint64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    if (hours > 0)
        return std::to_string(hours) + ":" + two(minutes) + ":" + two(secs);
    return std::to_string(minutes) + ":" + two(secs);
}

std::string PlayerNameAt(const MatchFacts& facts, int slot) {
    for (const MatchPlayer& p : facts.Players) {
        if (p.Slot == slot)
            return p.Name.empty() ? "Slot " + std::to_string(slot + 1) : p.Name;
    }
    return "Slot " + std::to_string(slot + 1);
}

std::string MatchResultLine(const MatchFacts& facts) {
    if (!facts.Decided)
        return "Result unknown: " + std::string(MatchReasonText(facts.Reason));
    std::string names;
    for (int slot : facts.Winners) {
        if (!names.empty())
            names += ", ";
        names += PlayerNameAt(facts, slot);
    }
    // The separator is an em dash.
    return "Won: " + names + " \u2014 " + std::string(MatchReasonText(facts.Reason));
}

std::string LeaveLine(const MatchFacts& facts, const MatchPlayer& player) {
    const auto at = LeftAtTenths(facts, player);
    if (!at || player.Left == LeaveKind::None)
        return {};
    // Tenths are cut to whole seconds: 7549 tenths are 754 seconds, "12:34".
    return "Left at " + ClockText(*at / 10) + " (" + std::string(LeaveKindText(player.Left)) + ")";
}

}  // namespace vx
