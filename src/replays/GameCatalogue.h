#pragma once

#include <array>
#include <string_view>

#include "replays/GameClass.h"

namespace vx::platform {
class Registry;
}

namespace vx {

// The ten supported games in their fixed index order. Built once at start-up;
// only the replay folders change afterwards (folder discovery).
class GameCatalogue final {
public:
    // All tables filled; install paths and replay folders empty.
    GameCatalogue();

    const GameClass& operator[](int index) const { return m_games.at(static_cast<std::size_t>(index)); }
    GameClass& at(int index) { return m_games.at(static_cast<std::size_t>(index)); }
    const GameClass& at(int index) const { return m_games.at(static_cast<std::size_t>(index)); }
    static constexpr int size() { return kGameCount; }

    // Index of the game with this code (ASCII case-insensitive), or -1.
    int indexOfCode(std::string_view code) const;

    auto begin() const { return m_games.begin(); }
    auto end() const { return m_games.end(); }

private:
    std::array<GameClass, kGameCount> m_games;
};

// Builds the catalogue and reads the install paths and the Rise of Legends
// replay folder from the registry.
GameCatalogue BuildGameCatalogue(const platform::Registry& registry);

}  // namespace vx
