#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The text every Forged Alliance replay begins with.
inline constexpr std::string_view kForgedAllianceMagic = "Supreme Commander v1.5";

// One army of a Forged Alliance header, as its Lua table describes it.
struct ForgedAllianceArmy {
    std::string PlayerName;
    bool HasPlayerName = false;
    bool Human = false;
    bool Computer = false;      // an AI personality, not a civilian
    std::optional<float> Team;  // the Team number as stored
    std::optional<int> Source;  // the command source it belongs to; none for 255
    std::optional<float> Faction;      // 1 UEF, 2 Aeon, 3 Cybran, 4 Seraphim
    std::optional<float> PlayerColor;  // 1 and up
    std::string OwnerId;

    // Whether the army is one of the game's players (a human or a computer).
    bool listed() const { return Human || Computer; }
};

// A Forged Alliance header: its armies in order and where the operations begin.
struct ForgedAllianceHeader {
    enum class Status { Read, Truncated, Damaged };
    Status status = Status::Read;  // Truncated or Damaged when it cannot be read
    std::size_t errorAt = 0;       // the file's size, or the offending type byte
    std::string version;           // the first text ("Supreme Commander v1.50.3701")
    std::string mapFile;           // the map's file ("/maps/SCMP_020/SCMP_020.scmap")
    std::string scenarioName;      // the map's name as the scenario gives it, if it does
    std::vector<ForgedAllianceArmy> armies;
    std::size_t operations = 0;
};

// Reads the header of a Forged Alliance replay (`file` as read, or its start).
ForgedAllianceHeader ReadForgedAllianceHeader(std::string_view file);

}  // namespace vx
