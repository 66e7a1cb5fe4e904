#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// Game indexes: the fixed order of the catalogue, used everywhere a game is named.
enum GameIndex : std::uint8_t {
    kZH = 0,
    kCCG = 1,
    kCNC3 = 2,
    kROTWK = 3,
    kROL = 4,
    kCoH = 5,
    kBFME = 6,
    kDoW = 7,
    kSUPCOM = 8,
    kBFME2 = 9,
};
inline constexpr int kGameCount = 10;

// Feature bits of GameClass::Flags that the program tests.
enum GameFlag : std::uint16_t {
    kNoDate = 1u << 0,
    kKeepsPlayerDatabases = 1u << 1,
    kSaveByRequest = 1u << 2,
    kAutoSave = 1u << 3,
    kColoursKnown = 1u << 5,
    kCentredMap = 1u << 7,
    kNoPatch = 1u << 8,
    kAiLevelNames = 1u << 9,
    kOwnAiNames = 1u << 10,
    kGameLengthShown = 1u << 11,
    kRandomReveal = 1u << 12,
    kPlayerId = 1u << 14,
};
inline constexpr std::uint16_t kTestedGameFlags = kNoDate | kKeepsPlayerDatabases | kSaveByRequest | kAutoSave |
                                                  kColoursKnown | kCentredMap | kNoPatch | kAiLevelNames |
                                                  kOwnAiNames | kGameLengthShown | kRandomReveal | kPlayerId;

// Which reader understands the game's replays.
enum class ReaderKind { Sage, SupCom, RiseOfLegends, Relic };
// Which rule builds the map caption (see MapCaption).
enum class MapCaptionRule { General, Relic };
// How the auto-save engine spots a new replay of the game.
enum class ReplayCheckKind { None, FixedFile, NewestPlaybackRec };

// Where the game's install path is found in the machine part of the registry.
struct InstallPathRow {
    std::string key;
    std::string valueName;
    std::string executable;
};

// One supported game: its files, tables and features. Plain data owned by the catalogue.
struct GameClass {
    std::uint16_t Flags = 0;
    std::string LastReplayName;
    std::string Code;
    std::string Title;
    std::string Extension;
    // Replay files of the game with another extension (Supreme Commander:
    // Forged Alliance's ".scfareplay"), read as the game's replays.
    std::vector<std::string> OtherExtensions;
    std::string InstallPath;
    std::string ReplayFolder;
    std::string IdCaption;
    // Path and query of the profile page with one %s; the host is configuration.
    std::string ProfileLink;
    std::uint8_t DbPage = 0;
    int ObserverImage = 0;
    int MapHackerImage = 0;
    int PlayerImage = 0;
    int SpecialImage = 0;
    std::vector<std::string> ColourNames;
    std::vector<std::string> AiNames;
    std::vector<std::uint32_t> ColourValues;  // 0xRRGGBB, parallel to ColourNames
    std::vector<std::string> FactionNames;
    std::vector<std::string> FactionShortNames;
    bool ProfileByName = false;
    int FactionBase = 0;
    int ColourBase = 0;
    int Icon = 0;
    int FactionImageList = 0;
    ReaderKind Reader = ReaderKind::Sage;
    MapCaptionRule MapCaption = MapCaptionRule::General;
    ReplayCheckKind NewReplayCheck = ReplayCheckKind::None;
    std::optional<InstallPathRow> InstallRow;

    bool has(GameFlag flag) const { return (Flags & flag) != 0; }

    // Index into FactionNames for a faction id, or nullopt when the id is
    // outside the list or names an unused entry.
    std::optional<std::size_t> factionIndex(int factionId) const;
    // Index into ColourNames for a colour id, or nullopt when outside the list.
    std::optional<std::size_t> colourIndex(int colourId) const;
    // Faction name for an id, "Unknown" when the id is unknown.
    std::string factionName(int factionId) const;
    // Short faction name for an id ("" when the game has none or the id is unknown).
    std::string factionShortName(int factionId) const;
    // Colour name for an id, "Unknown" when outside the list.
    std::string colourName(int colourId) const;
};

// A game's name as players say it ("Zero Hour", "Rise of the Witch-King").
std::string GameShortName(const GameClass& game);

// Every extension of the game's replay files: its own first.
std::vector<std::string> ReplayExtensionsOf(const GameClass& game);

}  // namespace vx
