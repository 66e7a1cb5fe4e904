#pragma once

#include <array>

#include "replays/ReplayContext.h"
#include "replays/ReplayRead.h"

namespace vx::test {

// A reader context that also keeps what the last read handed back, so reader
// tests can read one replay and then look at its fields.
struct ReadingContext : ReplayContext {
    explicit ReadingContext(const GameCatalogue& games) : ReplayContext(games) {}

    ReplaySummary summary;
    std::array<bool, kSlotCount> RevealedRandom{};
    bool RevealMarker = false;
    ReadResult result;

    const ReplayRead& keep(const ReplayRead& read) {
        summary = read.summary;
        RevealedRandom = read.RevealedRandom;
        RevealMarker = read.RevealMarker;
        result = read.result;
        m_last = read;
        return m_last;
    }

private:
    ReplayRead m_last;
};

}  // namespace vx::test
