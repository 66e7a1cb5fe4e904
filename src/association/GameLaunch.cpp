#include "association/GameLaunch.h"

#include <filesystem>

namespace vx {

std::vector<std::string> SplitCommandLineParams(const std::string& params) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false;
    bool any = false;
    for (char c : params) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) out.push_back(current);
            current.clear();
            any = false;
        } else {
            current.push_back(c);
            any = true;
        }
    }
    if (any) out.push_back(current);
    return out;
}

GameLaunch GameLaunch::Build(const std::string& nativeExecutable, int defOp, const std::string& cmdLineParams,
                             const std::string& replayPath,
                             const std::function<std::optional<std::string>(const std::string&)>& env) {
    GameLaunch launch;
    const auto wine = env("WINE");
    launch.program = wine && !wine->empty() ? *wine : std::string("wine");
    launch.arguments.push_back(nativeExecutable);
    if (defOp == 2) {
        for (std::string& a : SplitCommandLineParams(cmdLineParams)) launch.arguments.push_back(std::move(a));
    }
    launch.workingFolder = std::filesystem::path(replayPath).parent_path().string();
    if (const auto prefix = env("WINEPREFIX"); prefix && !prefix->empty()) launch.winePrefix = *prefix;
    return launch;
}

}  // namespace vx
