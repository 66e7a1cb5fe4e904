#pragma once

#include <array>

#include "replays/GameCatalogue.h"
#include "replays/ReplaySummary.h"

namespace vx {

class PlayerDatabaseHook;
class ReplayViewHook;
class IdleTimerHook;

// Everything a replay read touches besides the file: the catalogue, the current
// summary and the state kept between reads. Owned by whoever reads replays (the
// main window, the info-tip library, the command-line tool); never global.
struct ReplayContext {
    explicit ReplayContext(const GameCatalogue& games) : catalogue(&games) {}

    const GameCatalogue* catalogue;
    ReplaySummary summary;                      // the current replay summary
    std::array<bool, kSlotCount> RevealedRandom{};  // slots whose random faction was revealed
    bool RevealMarker = false;
    int RecPreference = 0;  // reader tried first for ".rec": 0 Rise of Legends, 1 Relic

    PlayerDatabaseHook* databases = nullptr;
    ReplayViewHook* view = nullptr;
    IdleTimerHook* idleTimer = nullptr;

    const GameClass& game(int index) const { return (*catalogue)[index]; }
    const GameClass& currentGame() const { return (*catalogue)[summary.Game % kGameCount]; }
};

}  // namespace vx
