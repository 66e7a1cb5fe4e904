#pragma once

#include "replays/GameCatalogue.h"

namespace vx {

class PlayerDatabaseHook;

// What replay reads share besides the file: the catalogue, the hook to the
// player databases, and the one thing meant to last from read to read,
// the ".rec" reader preference. Every read hands back its own summary (see
// ReplayRead); nothing of one replay is kept here. Owned by whoever reads
// replays (the main window, the info-tip library, the command-line tool);
// never global.
struct ReplayContext {
    explicit ReplayContext(const GameCatalogue& games) : catalogue(&games) {}

    const GameCatalogue* catalogue;
    int RecPreference = 0;  // reader tried first for ".rec": 0 Rise of Legends, 1 Relic

    PlayerDatabaseHook* databases = nullptr;

    const GameClass& game(int index) const { return (*catalogue)[index]; }
};

}  // namespace vx
