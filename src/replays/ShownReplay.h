#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "replays/ReplayRead.h"
#include "replays/SummaryText.h"

namespace vx {

class GameCatalogue;
struct GameClass;

// The player grid's columns, left to right.
enum class GridColumn { Kind = 0, Name = 1, Faction = 2, Colour = 3, Team = 4, Uid = 5, State = 6 };
inline constexpr int kGridColumns = 7;
inline constexpr int kGridRows = 8;

// The state column of a human player.
enum class PlayerState { None, Player, MapHacker, Special };

// One row of the player grid as the view paints it.
struct ShownRow {
    bool filled = false;    // a human or a computer
    bool recorder = false;  // the player who saved the replay (grey background)
    std::array<std::string, kGridColumns> text;  // by GridColumn; State has none
    // The faction picture: an index into the game's faction images, and
    // whether the marked copy of a faction revealed from the seed is meant.
    int factionImage = -1;
    bool revealedMark = false;
    std::optional<std::uint32_t> colour;  // the player's screen colour, 0xRRGGBB
    PlayerState state = PlayerState::None;
    int stateImage = -1;
};

// Which entries of the player grid's menu a row opens.
struct RowCommands {
    bool addSpecial = false;  // add the player to the special list
    bool copyName = false;
    bool copyUid = false;
    bool copyAddress = false;  // the identity as a dotted address (not for player ids)
    bool whois = false;        // by identity, or by name where profiles go by name

    bool operator==(const RowCommands&) const = default;
};

// What the view needs besides the replay itself.
struct ShownReplayInputs {
    bool live = false;                       // the game still writes this replay
    std::string patchLabel;                  // from "mods.ini" for the replay's ExeId
    std::optional<std::uint64_t> fileSize;   // bytes of the selected file
    CalendarDay today;
};

// Everything the replay view shows for one read replay, built by the view's
// rules and free of any window: the grid rows, the information panel's
// lines, the status bar's texts, the background rule and the map. The view
// only paints it.
struct ShownReplay {
    static ShownReplay Build(const ReplayRead& read, const GameCatalogue& games, const ShownReplayInputs& in);

    // Whether the replay at path is the game's last replay while the game
    // still writes it (its factions are then not shown).
    static bool IsLiveReplay(const std::string& path, const GameClass& game, const std::string& replayFolder);

    int game = 0;              // the catalogue index shown (an unknown one shows as 0)
    ReplayRead read;           // as read, with the view's own changes (version label,
                               // short file name, map key, factions of a live game)
    std::string versionLine;   // "Version 1.04" or "Version 1.04 (label)"
    std::string buildLine;
    std::string settingsLine;
    std::string gameModeLine;
    std::string ratingText;    // "Rate: %2d"
    std::string gameType;
    std::string sizeText;      // "File Size: N KB", empty without a file
    std::optional<std::string> dateLine;
    std::optional<std::string> lengthLine;
    std::string ingameFileName;  // "Ingame File Name:  ..."
    std::string idCaption;       // the identity column's caption
    bool backgroundBehindAll = false;
    bool patchOpen = true;
    bool live = false;
    std::string mapCaption;
    std::string mapKey;  // the map as the preview folder names it
    std::array<ShownRow, kGridRows> rows;

    // A grid row's player identity and name (empty outside the slots).
    const std::string& uid(int row) const;
    const std::string& name(int row) const;
    // What "Whois" looks up for a row: the name for games whose profile
    // pages go by name, else the identity; empty when there is none.
    const std::string& whoisValue(int row, const GameClass& game) const;
    // Whether the row holds a human player.
    bool human(int row) const;
    // The menu entries a row opens; none while the grid shows nothing.
    RowCommands commands(int row, const GameClass& game, bool gridFilled) const;
    // The text colour of a selected row (0xRRGGBB); nullopt leaves it as it is.
    std::optional<std::uint32_t> selectionColour(int row, const GameCatalogue& games) const;
    // The balloon of a grid cell: title and text, empty when there is none.
    // specialReason is the special list's description of the row's player.
    std::pair<std::string, std::string> balloon(int row, GridColumn column, const std::string& specialReason) const;
};

// The maps folder's sub-folder of a game's previews (Generals shares Zero
// Hour's).
std::string MapPreviewFolder(const GameCatalogue& games, int game);

// The file size as the file manager writes it: kilobytes, rounded up ("4 KB").
std::string FileSizeText(std::uint64_t bytes);

}  // namespace vx
