#include "settings/StartRules.h"

#include <gtest/gtest.h>

#include "replays/GameCatalogue.h"
#include "settings/ProgramSettings.h"

namespace vx {
namespace {

TEST(StartRules, UnsetFoldersTakeWhatWasFoundElseDatabaseGamesStartUnticked) {
    GameCatalogue games;
    ProgramSettings prefs;
    prefs.databaseInUse.fill(true);
    prefs.repPath[kCCG] = "/mine/Generals";  // a folder the player chose stays
    ApplyFirstRunFolders(prefs, games, [](int game) {
        return game == kCCG || game == kZH ? std::string("/found/") + std::to_string(game) : std::string();
    });
    EXPECT_EQ(prefs.repPath[kCCG], "/mine/Generals");
    EXPECT_EQ(prefs.repPath[kZH], "/found/" + std::to_string(kZH));
    EXPECT_TRUE(prefs.databaseInUse[kZH]);
    for (int g = 0; g < kGameCount; ++g) {
        if (g == kCCG || g == kZH) continue;
        EXPECT_TRUE(prefs.repPath[static_cast<std::size_t>(g)].empty());
        EXPECT_EQ(prefs.databaseInUse[static_cast<std::size_t>(g)], !games[g].has(kKeepsPlayerDatabases)) << g;
    }

    // At the close of such a start, the same rule for folders emptied meanwhile.
    prefs.databaseInUse.fill(true);
    prefs.repPath[kZH].clear();
    ApplyNewVersionDatabaseRule(prefs, games);
    EXPECT_TRUE(prefs.databaseInUse[kCCG]);
    EXPECT_EQ(prefs.databaseInUse[kZH], !games[kZH].has(kKeepsPlayerDatabases));
}

}  // namespace
}  // namespace vx
