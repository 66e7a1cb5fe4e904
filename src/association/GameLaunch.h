#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// Command-line parameters split into arguments the way Windows programs read
// them: at blanks, with double quotes grouping.
std::vector<std::string> SplitCommandLineParams(const std::string& params);

}  // namespace vx
