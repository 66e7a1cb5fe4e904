/*
 * Builds the notice that a game's player lists are off, adding the missing-installation reason
 * when set.
 */
#include "databases/ListsOffNotice.h"

#include "replays/GameClass.h"

namespace vx {

std::string ListsOffNotice(const GameClass& game, bool installationMissing) {
    return GameShortName(game) + "'s player lists are off" +
           (installationMissing ? ": no installation was found." : ".") +
           " Turn them on in Options \u2192 Databases.";
}

}  // namespace vx
