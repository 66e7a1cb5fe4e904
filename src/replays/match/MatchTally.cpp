/*
 * Keeps the counters of a MatchFacts up to date while a stream is read. The constructor clears
 * what an earlier read left, action and leave update one player, and stop records how the read
 * ended. It must be built once Players is final, because m_minutes is sized from it.
 */
#include "replays/match/MatchTally.h"

#include <algorithm>
#include <cstdint>

namespace vx {

MatchTally::MatchTally(MatchFacts& facts)
    : m_facts(facts), m_framesPerMinute(std::uint64_t{60} * facts.Rate), m_minutes(facts.Players.size()) {
    facts.Body = BodyStatus::Read;
    facts.BodyError.reset();
    facts.Frames = 0;
    facts.Messages.clear();
    for (MatchPlayer& p : facts.Players) {
        p.Actions = 0;
        p.LeftFrame.reset();
        p.Left = LeaveKind::None;
        p.PerMinute.clear();
    }
}

void MatchTally::newMinute(std::size_t index, std::uint64_t frame) {
    MatchPlayer& p = m_facts.Players[index];
    Minute& last = m_minutes[index];
    // At rate 30 a minute is 1800 frames: frame 4000 is minute 2, and the range 3600 to 5400 is
    // kept so later actions in it skip the division.
    const std::uint64_t minutes = m_framesPerMinute == 0 ? 0 : frame / m_framesPerMinute;
    const auto minute = static_cast<std::uint32_t>(std::min<std::uint64_t>(minutes, UINT32_MAX));
    // A new entry only when the minute changes; a return to an earlier minute adds a second entry
    // for it.
    if (p.PerMinute.empty() || p.PerMinute.back().minute != minute) {
        p.PerMinute.push_back({minute, 1});
    } else {
        ++p.PerMinute.back().actions;
    }
    // The same minute's frames, when the minute is a whole one.
    if (m_framesPerMinute != 0 && minutes < UINT32_MAX) {
        last.from = minutes * m_framesPerMinute;
        last.to = last.from + m_framesPerMinute;
    } else {
        // Minute{} has from above to, so the inline range test fails and each action comes back
        // here.
        last = Minute{};
    }
}

void MatchTally::leave(std::size_t index, std::uint64_t frame, LeaveKind kind) {
    MatchPlayer& p = m_facts.Players[index];
    if (p.LeftFrame)
        return;
    p.LeftFrame = frame;
    p.Left = kind;
}

void MatchTally::stop(BodyStatus status, std::optional<std::uint64_t> at) {
    m_facts.Body = status;
    // A complete read keeps no error offset, whatever was passed.
    m_facts.BodyError = status == BodyStatus::Read ? std::nullopt : at;
}

}  // namespace vx
