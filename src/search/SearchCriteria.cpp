/*
 * Lists a game's faction names for the Find window in table order, skipping empty entries and
 * "Observer".
 */
#include "search/SearchCriteria.h"

#include "replays/GameClass.h"

namespace vx {

std::vector<std::string> SearchableFactions(const GameClass& game) {
    std::vector<std::string> out;
    for (const std::string& name : game.FactionNames) {
        if (!name.empty() && name != "Observer") out.push_back(name);
    }
    return out;
}

}  // namespace vx
