#include "association/GameLaunch.h"

#include <map>

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(GameLaunch, WineProgramArgumentsFolderAndPrefix) {
    std::map<std::string, std::string> env = {{"WINEPREFIX", "/home/p/.wine"}};
    auto lookup = [&env](const std::string& n) -> std::optional<std::string> {
        const auto it = env.find(n);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    GameLaunch l = GameLaunch::Build("/games/generals.exe", 2, "-quickstart -mod \"My Mod.big\"", "/r/x/a.rep", lookup);
    EXPECT_EQ(l.program, "wine");
    EXPECT_EQ(l.arguments, (std::vector<std::string>{"/games/generals.exe", "-quickstart", "-mod", "My Mod.big"}));
    EXPECT_EQ(l.workingFolder, "/r/x");
    EXPECT_EQ(l.winePrefix, "/home/p/.wine");
    env["WINE"] = "/opt/wine/bin/wine64";
    l = GameLaunch::Build("/games/generals.exe", 1, "-quickstart", "/r/a.rep", lookup);
    EXPECT_EQ(l.program, "/opt/wine/bin/wine64");
    EXPECT_EQ(l.arguments, std::vector<std::string>{"/games/generals.exe"});  // parameters only with action 2
    EXPECT_EQ(SplitCommandLineParams("  a  \"b c\" \"\" d;$(x) "),
              (std::vector<std::string>{"a", "b c", "", "d;$(x)"}));
}

}  // namespace
}  // namespace vx
