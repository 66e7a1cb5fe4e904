#pragma once

#include <QImage>

#include <vector>

namespace vx {

class GameCatalogue;
struct ReplayRead;

// A replay card for the file manager's thumbnails: the game's badge, the map
// caption, the players in their colours with faction and team, and the date,
// drawn into a square picture of the size asked (16 to 1024 pixels). The
// winning side's players (their slots, from the replay's body) wear a crown.
QImage DrawReplayThumbnail(const ReplayRead& read, const GameCatalogue& games, int size,
                           const std::vector<int>& winners = {});

}  // namespace vx
