#pragma once

#include <string>

namespace vx {

struct GameClass;

// Why a game's player lists are off, in plain words, and how to turn them
// on: installationMissing when the program turned them off because it found
// no installation (rather than the user).
std::string ListsOffNotice(const GameClass& game, bool installationMissing);

}  // namespace vx
