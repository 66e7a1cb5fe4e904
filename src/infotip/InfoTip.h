#pragma once

#include <optional>
#include <string>

namespace vx {

class GameCatalogue;
struct ReplayRead;

// The file manager's tip for a replay: the header line (code, version label,
// game type, map caption), the players by team with "vs " lines between the
// teams, and unless the game writes no dates the dashed line and "Game
// Played: " with the date. Lines end with CR LF; the text ends without one.
std::string InfoTipText(const ReplayRead& read, const GameCatalogue& games);

// The players part alone (the slots are sorted by team first).
std::string InfoTipPlayers(const ReplayRead& read, const GameCatalogue& games);

// The community page where a replay of the game is posted:
// "/community/Zero_Hour_Replays-f131.html"; empty for an unknown game.
std::string PostPagePath(int game);

// The tip for a terminal: CR LF and a lone CR become a line feed.
std::string TipWithLineFeeds(const std::string& tip);

}  // namespace vx
