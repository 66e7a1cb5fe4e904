#pragma once

#include <string>
#include <string_view>

namespace vx {

class GameCatalogue;
namespace platform {
class Registry;
class WindowsPaths;
}  // namespace platform

inline constexpr int kAllGames = 255;

// Finds where each game writes its replays and stores it in the catalogue's
// ReplayFolder: game is a game index, or kAllGames. Asking for Generals also
// recomputes Zero Hour, from which its folder is derived. Missing registry
// entries, folders and profile files leave a folder empty or without its
// profile part; nothing is reported.
void DiscoverReplayFolders(GameCatalogue& games, int game, const platform::Registry& registry,
                           const platform::WindowsPaths& paths);

// The Generals folder derived from the Zero Hour one: the two words before the
// last space-separated part are dropped.
std::string GeneralsFolderFrom(std::string_view zeroHourFolder);

// The text between the first a and the next b at or after it ("" when either is missing).
std::string TextBetween(std::string_view line, std::string_view a, std::string_view b);

}  // namespace vx
