#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "replays/ReplayRead.h"

namespace vx {

// How a game's Windows executable is started under Wine for a replay: the
// program ($WINE, else "wine"), its arguments (the executable, then the
// command-line parameters when the double-click action asks for them), the
// folder to start in and the Wine prefix. Nothing goes through a shell.
struct GameLaunch {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingFolder;
    std::optional<std::string> winePrefix;

    static GameLaunch Build(const std::string& nativeExecutable, int defOp, const std::string& cmdLineParams,
                            const std::string& replayPath,
                            const std::function<std::optional<std::string>(const std::string&)>& env);
};

// "Open" on a replay: copy it into its game's replay folder, then start the
// game. What is decided before anything is asked or copied.
struct LaunchPlan {
    enum class Outcome {
        Launch,          // copy (unless copyTo is empty), then ask and start
        NotAReplay,      // refused: the file is no replay
        NoReplayFolder,  // refused: the game's replay folder is not set
    };
    Outcome outcome = Outcome::NotAReplay;
    int game = 0;
    std::filesystem::path copyTo;  // empty: the replay is in the replay folder already
    std::string executable;        // the game's program; empty when it is not found (said after the copy)
};

// replayFolder: the game's replay folder setting; executable: the game's
// program as a local path (empty when the catalogue has none).
LaunchPlan PlanLaunch(const ReplayRead& read, const std::filesystem::path& file, const std::string& replayFolder,
                      const std::filesystem::path& executable);

// Copies the replay to where the plan says, never over an existing file
// unless replace: Exists when the place is taken (the caller asks), Failed
// with why otherwise.
struct LaunchCopy {
    enum class Outcome { Copied, Exists, Failed } outcome = Outcome::Copied;
    std::string why;
};
LaunchCopy CopyForLaunch(const std::filesystem::path& from, const std::filesystem::path& to, bool replace);

// Command-line parameters split into arguments the way Windows programs read
// them: at blanks, with double quotes grouping.
std::vector<std::string> SplitCommandLineParams(const std::string& params);

}  // namespace vx
