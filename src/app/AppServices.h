#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "databases/PlayerDatabases.h"
#include "platform/InstallLayout.h"
#include "platform/linux/LinuxPlatform.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "settings/ProgramOptions.h"
#include "settings/Settings.h"
#include "settings/StartupSwitches.h"

class QTimer;

namespace vx {

class JobTracker;
class UserMessages;
namespace platform {
class Trash;
}

// The run-state flags other parts of the program read.
struct RunState {
    bool newVersionStart = false;
};

// What the main program is made of, created once in main() (or by a test) and
// handed to the windows. Owns the catalogue, the current replay, the store.
struct AppServices {
    AppServices(std::string programFolder, StartupSwitches switches, std::string version,
                platform::LinuxPlatform::EnvLookup env);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    std::string programFolder;  // with a trailing separator
    // Whether the folder is the one the program finds by itself (not given
    // by --home or VANTRIX_HOME); the file manager's entries name it if not.
    bool defaultProgramFolder = true;
    platform::LinuxPlatform::EnvLookup env;  // the environment the program runs in
    // Where this installation's programs and shipped data are.
    platform::InstallLayout layout = platform::InstallLayout::OfRunningProgram();
    StartupSwitches switches;
    std::string version;
    platform::LinuxPlatform system;
    // Batched: read once, written once per event that changed something
    // (and once at the close), only ever on the GUI thread.
    Settings settings;
    std::unique_ptr<QTimer> settingsFlush;
    GameCatalogue games;
    ReplayContext replay;
    // The settings while the program runs; every change is written through.
    ProgramOptions prefs{&settings, games};
    RunState state;

    // Kept here until their windows exist: the engine's log lines, the clan lists.
    std::vector<std::string> engineLog;
    std::vector<std::string> allowedClans;
    std::vector<std::string> forbiddenClans;
    int savedCounter = 0;

    std::unique_ptr<PlayerDatabases> databases;
    // Every job of the program: the close waits for them.
    std::unique_ptr<JobTracker> jobs;
    UserMessages* messages = nullptr;
    platform::Trash* trash = nullptr;  // the desktop's trash (a recording one in tests)

    std::string file(const std::string& name) const { return programFolder + name; }
    // The game's replay folder as discovery left it in the catalogue, as a
    // local path; empty when there is none or it is no existing folder.
    std::string discoveredReplayFolder(int game) const;
    // Why a game's player lists are off, in plain words ("" when they are on).
    std::string listsOffNotice(int game) const;
};

}  // namespace vx
