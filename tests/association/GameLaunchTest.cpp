/*
 * Tests the launch helpers. GameLaunch::Build turns an executable, an action number, a parameter
 * string and a replay path into a wine command, with a working folder and a prefix read through an
 * injected environment lookup. PlanLaunch decides whether a read replay can be launched, whether
 * it must first be copied into the replay folder, and which executable to use. CopyForLaunch
 * copies that replay without overwriting unless asked.
 */
#include "association/GameLaunch.h"

#include <map>

#include <gtest/gtest.h>

#include "replays/GameClass.h"
#include "replays/ReplayRead.h"
#include "support/TempDir.h"

namespace vx {
namespace {

TEST(GameLaunch, WineProgramArgumentsFolderAndPrefix) {
    std::map<std::string, std::string> env = {{"WINEPREFIX", "/home/p/.wine"}};
    // The lookup replaces environment reading: a name missing from the map gives nullopt, which is
    // why the first Build runs plain "wine".
    auto lookup = [&env](const std::string& n) -> std::optional<std::string> {
        const auto it = env.find(n);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // With action 2 the parameters are split and appended after the executable, and the quoted "My
    // Mod.big" stays one argument without its quotes. The working folder is the replay's parent,
    // "/r/x".
    GameLaunch l = GameLaunch::Build("/games/generals.exe", 2, "-quickstart -mod \"My Mod.big\"", "/r/x/a.rep", lookup);
    EXPECT_EQ(l.program, "wine");
    EXPECT_EQ(l.arguments, (std::vector<std::string>{"/games/generals.exe", "-quickstart", "-mod", "My Mod.big"}));
    EXPECT_EQ(l.workingFolder, "/r/x");
    EXPECT_EQ(l.winePrefix, "/home/p/.wine");
    // Once WINE is set, its value replaces "wine" as the program, and the second Build sees it
    // because the lambda reads env by reference.
    env["WINE"] = "/opt/wine/bin/wine64";
    l = GameLaunch::Build("/games/generals.exe", 1, "-quickstart", "/r/a.rep", lookup);
    EXPECT_EQ(l.program, "/opt/wine/bin/wine64");
    EXPECT_EQ(l.arguments, std::vector<std::string>{"/games/generals.exe"});  // parameters only with action 2
    // Runs of spaces separate arguments and quotes group words and are dropped. An empty quoted
    // pair gives an empty argument, and ";" and "$(x)" pass through as plain text.
    EXPECT_EQ(SplitCommandLineParams("  a  \"b c\" \"\" d;$(x) "),
              (std::vector<std::string>{"a", "b c", "", "d;$(x)"}));
}

TEST(GameLaunch, PlanCopiesOnlyFromElsewhereAndNeedsAnExecutable) {
    test::TempDir home;
    const auto folder = home.path() / "Replays";
    const auto exe = home.path() / "game.exe";
    test::TempDir::writeTo(exe, "MZ");
    test::TempDir::writeTo(folder / "in.rep", "x");
    ReplayRead replay;
    // Only this read, with a Valid result and game kCCG, counts as a replay; the
    // default-constructed broken read gives NotAReplay.
    replay.result = ReadResult::Valid();
    replay.summary.Game = kCCG;
    ReplayRead broken;

    struct Case {
        const char* what;
        const ReplayRead& read;
        std::filesystem::path file;
        std::string replayFolder;
        std::filesystem::path executable;
        LaunchPlan::Outcome outcome;
        std::filesystem::path copyTo;
        std::string plannedExe;
    };
    // "already there" gives the folder with a trailing slash and still plans no copy, so the check
    // must not depend on that slash. "executable gone" still gives Launch, but with an empty
    // executable.
    const Case cases[] = {
        {"not a replay", broken, home.path() / "x.rep", folder.string(), exe, LaunchPlan::Outcome::NotAReplay, {}, ""},
        {"no folder", replay, home.path() / "x.rep", "", exe, LaunchPlan::Outcome::NoReplayFolder, {}, ""},
        {"from elsewhere", replay, home.path() / "x.rep", folder.string(), exe, LaunchPlan::Outcome::Launch,
         folder / "x.rep", exe.string()},
        {"already there", replay, folder / "in.rep", folder.string() + "/", exe, LaunchPlan::Outcome::Launch, {},
         exe.string()},
        {"executable gone", replay, folder / "in.rep", folder.string(), home.path() / "none.exe",
         LaunchPlan::Outcome::Launch, {}, ""},
    };
    for (const Case& c : cases) {
        const LaunchPlan plan = PlanLaunch(c.read, c.file, c.replayFolder, c.executable);
        EXPECT_EQ(plan.outcome, c.outcome) << c.what;
        EXPECT_EQ(plan.copyTo, c.copyTo) << c.what;
        EXPECT_EQ(plan.executable, c.plannedExe) << c.what;
    }
}

TEST(GameLaunch, CopyNeverReplacesUnlessAsked) {
    test::TempDir home;
    const auto from = home.path() / "a.rep";
    const auto to = home.path() / "Replays" / "a.rep";
    test::TempDir::writeTo(from, "new");
    test::TempDir::writeTo(to, "old");
    // Without the replace flag an existing target gives Exists and keeps its "old" contents.
    EXPECT_EQ(CopyForLaunch(from, to, false).outcome, LaunchCopy::Outcome::Exists);
    EXPECT_EQ(test::readFile(to), "old");
    EXPECT_EQ(CopyForLaunch(from, to, true).outcome, LaunchCopy::Outcome::Copied);
    EXPECT_EQ(test::readFile(to), "new");
    // Parent folders that do not exist make the copy fail, and why must then explain it.
    const LaunchCopy failed = CopyForLaunch(from, home.path() / "no" / "such" / "a.rep", false);
    EXPECT_EQ(failed.outcome, LaunchCopy::Outcome::Failed);
    EXPECT_FALSE(failed.why.empty());
}

}  // namespace
}  // namespace vx
