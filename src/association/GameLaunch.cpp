/*
 * Plans and prepares the start of the game for a replay under Wine. PlanLaunch decides from a
 * parsed replay whether it can launch, where the replay must be copied and which executable
 * exists; CopyForLaunch makes that copy, replacing or not; Build assembles the wine program,
 * arguments and working folder, using SplitCommandLineParams to break stored parameters into
 * arguments.
 */
#include "association/GameLaunch.h"

#include <filesystem>

#include "platform/FileMove.h"
#include "platform/SamePath.h"
#include "replays/GameClass.h"

namespace vx {

namespace fs = std::filesystem;

LaunchPlan PlanLaunch(const ReplayRead& read, const fs::path& file, const std::string& replayFolder,
                      const fs::path& executable) {
    LaunchPlan plan;
    // An out-of-range game index falls back to 0, even when the read is invalid.
    plan.game = read.summary.Game < kGameCount ? read.summary.Game : 0;
    if (!read.valid()) return plan;
    if (replayFolder.empty()) {
        plan.outcome = LaunchPlan::Outcome::NoReplayFolder;
        return plan;
    }
    plan.outcome = LaunchPlan::Outcome::Launch;
    // No copy when the replay lies in the replay folder already.
    if (!platform::SamePath(file.parent_path(), replayFolder)) plan.copyTo = fs::path(replayFolder) / file.filename();
    std::error_code ec;
    // A missing executable or one that isn't a regular file leaves plan.executable empty while the
    // outcome stays Launch.
    if (!executable.empty() && fs::is_regular_file(executable, ec)) plan.executable = executable.string();
    return plan;
}

LaunchCopy CopyForLaunch(const fs::path& from, const fs::path& to, bool replace) {
    LaunchCopy out;
    if (replace) {
        std::error_code ec;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            out.outcome = LaunchCopy::Outcome::Failed;
            out.why = ec.message();
        }
        return out;
    }
    const std::string failed = platform::CopyFileNoReplace(from, to);
    // An empty answer is success; the answer "exists" is told apart from other failures.
    if (failed == "exists") {
        out.outcome = LaunchCopy::Outcome::Exists;
    } else if (!failed.empty()) {
        out.outcome = LaunchCopy::Outcome::Failed;
        out.why = failed;
    }
    return out;
}

// Quotes group and are dropped, and a quote pair alone makes an empty argument: a "b c" "" gives
// a, b c and an empty string. Runs of spaces or tabs outside quotes give no empty arguments.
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
    // Only defOp equal to 2 passes the stored parameters on; any other value starts just the
    // executable.
    if (defOp == 2) {
        for (std::string& a : SplitCommandLineParams(cmdLineParams)) launch.arguments.push_back(std::move(a));
    }
    // The game runs in the replay's folder.
    launch.workingFolder = std::filesystem::path(replayPath).parent_path().string();
    // An empty WINEPREFIX is treated as unset, as an empty WINE falls back to wine on PATH.
    if (const auto prefix = env("WINEPREFIX"); prefix && !prefix->empty()) launch.winePrefix = *prefix;
    return launch;
}

}  // namespace vx
