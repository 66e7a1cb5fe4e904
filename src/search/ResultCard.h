#pragma once

#include <filesystem>
#include <string>

namespace vx {

class GameCatalogue;
struct ReplayRead;

// What a card of the Find window shows for a found replay.
struct ResultCard {
    std::string caption;     // the file name
    std::string headline;    // game type and map: "2v2 on tournament desert"
    std::string players;     // "Name  as  Faction" per human player, CR LF between
    std::string mapKey;      // the map as the preview folder names it
    std::filesystem::path folder;

    std::filesystem::path file() const { return folder / caption; }

    static ResultCard Build(const std::filesystem::path& file, const ReplayRead& read, const GameCatalogue& games);
};

}  // namespace vx
