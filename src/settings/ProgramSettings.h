#pragma once

#include <array>
#include <string>

#include "replays/GameClass.h"
#include "settings/NamingOptions.h"

namespace vx {

class Settings;
class GameCatalogue;

// One event's sound: the wave file and whether it is played.
struct SoundSetting {
    std::string file;
    bool enabled = true;
};

// Every value of "Options.ini" that the program keeps while it runs. The
// running program holds them in ProgramOptions, which writes each change
// through to the store.
struct ProgramSettings {
    // Main window
    std::string lastDir;
    int leftPanelWidth = 185;
    int bottomPanelPercent = 48;
    bool leftPanelClosed = false;
    bool bottomPanelClosed = false;
    bool topPanelClosed = false;
    bool idleTimerEnabled = true;
    bool checkUpdates = true;
    bool rightPanelClosed = false;
    int rightPanelWidth = 109;
    int lastViewedGame = -1;

    // Per game
    std::array<std::string, kGameCount> repPath{};
    std::array<bool, kGameCount> databaseInUse{true, true, true, true, true,
                                               true, true, true, true, true};
    // Whether the user set the tick above (the program never undoes it then).
    std::array<bool, kGameCount> databaseInUseChosen{};

    // The sound of each event: its file and whether it plays.
    SoundSetting engineOn, engineOff, replaySaved, mapHackerInReplay, mapHackerInGame, specialPlayer,
        replayCanBeSaved, timerExpired;

    // Auto-save engine
    int recheckInterval = 5;
    int curGame = 0;
    NamingOptions naming;
    bool saveByRequest = false;
    int sbRqInterval = 30;
    int minRepSize = 5;
    bool moveReplays = false;
    std::string pathToMoveReplaysTo;
    int hotKey = 24689;
    int confirmSavingHotKey = 24690;

    // Options window
    int maxStaticUid = 25;
    bool startMinimizedInAutorename = false;
    bool startMinimizedInKovtAndZh = false;
    bool reportUsageStatistics = true;
    std::string cmdLineParams;
    int defOp = 1;
};

// Reads every key (defaults for missing or damaged values).
ProgramSettings LoadProgramSettings(const Settings& store, const GameCatalogue& games);

// Writes the naming options alone; false when a write failed.
bool SaveNamingOptions(Settings& store, const NamingOptions& naming);

// Every key below into the store, except the version: unchanged values write
// nothing. False when a write failed.
bool WriteProgramSettings(Settings& store, const GameCatalogue& games, const ProgramSettings& s);

// The shutdown write: every key except those other parts write themselves
// (Saved, LastCheckForUpdates, LatestPoll, UserGUID, AssociatedWithRepFiles,
// the database sizes, the grid columns and window placements). The database
// flags are written for database games only. False when a write failed.
bool SaveProgramSettings(Settings& store, const GameCatalogue& games, const ProgramSettings& s,
                         const std::string& version);

}  // namespace vx
