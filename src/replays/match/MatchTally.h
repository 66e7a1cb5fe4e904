#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "replays/match/MatchFacts.h"

namespace vx {

// What every stream reader does to the facts as it goes: count actions (in
// total and per game minute), note the first leave, and say where and why the
// reading stopped. Starting a tally clears what an earlier read left.
class MatchTally final {
  public:
    explicit MatchTally(MatchFacts& facts);

    // One action of the listed player at index.
    void action(std::size_t index, std::uint64_t frame);
    // The player at index left; only his first leave counts.
    void leave(std::size_t index, std::uint64_t frame, LeaveKind kind);
    // The end of the read: its status and, when not read to the end, where it stopped.
    void stop(BodyStatus status, std::optional<std::uint64_t> at);

  private:
    MatchFacts& m_facts;
    std::uint64_t m_framesPerMinute;
};

}  // namespace vx
