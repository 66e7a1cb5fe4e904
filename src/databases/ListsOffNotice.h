#pragma once

#include <string>

namespace vx {

struct GameClass;

// A game's name as players say it ("Zero Hour", "Rise of the Witch-King").
std::string GameShortName(const GameClass& game);

// Why a game's player lists are off, in plain words, and how to turn them
// on: installationMissing when the program turned them off because it found
// no installation (rather than the user).
std::string ListsOffNotice(const GameClass& game, bool installationMissing);

}  // namespace vx
