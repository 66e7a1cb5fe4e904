#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "replays/match/MatchFacts.h"

namespace vx {

// What every stream reader does to the facts as it goes: count actions (in
// total and per game minute), note the first leave, and say where and why the
// reading stopped. Starting a tally clears what an earlier read left.
class MatchTally final {
  public:
    explicit MatchTally(MatchFacts& facts);

    // One action of the listed player at index (on every order of a stream:
    // kept here to be inlined).
    void action(std::size_t index, std::uint64_t frame) {
        MatchPlayer& p = m_facts.Players[index];
        ++p.Actions;
        const Minute& last = m_minutes[index];
        if (frame >= last.from && frame < last.to) {
            ++p.PerMinute.back().actions;
        } else {
            newMinute(index, frame);
        }
    }
    // The player at index left; only his first leave counts.
    void leave(std::size_t index, std::uint64_t frame, LeaveKind kind);
    // The end of the read: its status and, when not read to the end, where it stopped.
    void stop(BodyStatus status, std::optional<std::uint64_t> at);

  private:
    // An action outside the minute of the player's last one.
    void newMinute(std::size_t index, std::uint64_t frame);

    // The frames of the minute a player's last action fell in: an action
    // inside them needs no division.
    struct Minute {
        std::uint64_t from = 1;
        std::uint64_t to = 0;  // past the end
    };

    MatchFacts& m_facts;
    std::uint64_t m_framesPerMinute;
    std::vector<Minute> m_minutes;
};

}  // namespace vx
