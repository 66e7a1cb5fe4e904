/*
 * Checks the start-up rules for replay folders and database ticks in ProgramSettings.
 * ApplyFirstRunFolders asks a finder for each game's folder; a folder the user set stays, and an
 * empty one takes what the finder returns. A game that still has no folder gets a database tick
 * equal to the opposite of its catalogue kKeepsPlayerDatabases flag, unless the user chose the
 * tick. ApplyNewVersionDatabaseRule applies the same tick rule to folders emptied later. Chosen
 * ticks survive a save and a load through Options.ini.
 */
#include "settings/StartRules.h"

#include <gtest/gtest.h>

#include "replays/GameCatalogue.h"
#include "settings/ProgramFolder.h"
#include "settings/ProgramSettings.h"
#include "settings/Settings.h"
#include "support/TempDir.h"

namespace vx {
namespace {

TEST(StartRules, UnsetFoldersTakeWhatWasFoundElseDatabaseGamesStartUnticked) {
    GameCatalogue games;
    ProgramSettings prefs;
    // Every tick starts set, so any tick the rules clear is visible.
    prefs.databaseInUse.fill(true);
    prefs.repPath[kCCG] = "/mine/Generals";  // a folder the player chose stays
    // The finder returns "/found/<index>" for CCG and ZH and an empty string for every other game.
    ApplyFirstRunFolders(prefs, games, [](int game) {
        return game == kCCG || game == kZH ? std::string("/found/") + std::to_string(game) : std::string();
    });
    EXPECT_EQ(prefs.repPath[kCCG], "/mine/Generals");
    EXPECT_EQ(prefs.repPath[kZH], "/found/" + std::to_string(kZH));
    EXPECT_TRUE(prefs.databaseInUse[kZH]);
    for (int g = 0; g < kGameCount; ++g) {
        if (g == kCCG || g == kZH) continue;
        EXPECT_TRUE(prefs.repPath[static_cast<std::size_t>(g)].empty());
        // For each game left without a folder, the tick is the opposite of its
        // kKeepsPlayerDatabases flag.
        EXPECT_EQ(prefs.databaseInUse[static_cast<std::size_t>(g)], !games[g].has(kKeepsPlayerDatabases)) << g;
    }

    // At the close of such a start, the same rule for folders emptied meanwhile.
    prefs.databaseInUse.fill(true);
    prefs.repPath[kZH].clear();
    ApplyNewVersionDatabaseRule(prefs, games);
    // CCG still has its folder, so its tick stays set.
    EXPECT_TRUE(prefs.databaseInUse[kCCG]);
    EXPECT_EQ(prefs.databaseInUse[kZH], !games[kZH].has(kKeepsPlayerDatabases));
}

TEST(StartRules, ATickTheUserSetIsNeverUndone) {
    GameCatalogue games;
    ProgramSettings prefs;
    prefs.databaseInUse.fill(true);
    // databaseInUseChosen marks the tick as set by the user, so neither rule may clear it.
    prefs.databaseInUseChosen[kZH] = true;  // ticked in Options, no installation found
    ApplyFirstRunFolders(prefs, games, [](int) { return std::string(); });
    EXPECT_TRUE(prefs.databaseInUse[kZH]);
    EXPECT_FALSE(prefs.databaseInUse[kBFME]);  // never set: the rule holds
    ApplyNewVersionDatabaseRule(prefs, games);
    EXPECT_TRUE(prefs.databaseInUse[kZH]);

    // Kept in Options.ini once set, and read back.
    test::TempDir dir;
    Settings store(dir.path() / "Options.ini", WithTrailingSeparator(dir.path()));
    // Saving may leave the writes pending, so the flush below puts them on disk.
    ASSERT_TRUE(SaveProgramSettings(store, games, prefs, "1.0"));
    ASSERT_TRUE(store.flush());
    // A fresh Settings object reads the file, so the values come from disk rather than from
    // memory.
    const ProgramSettings back = LoadProgramSettings(Settings(dir.path() / "Options.ini",
                                                              WithTrailingSeparator(dir.path())), games);
    EXPECT_TRUE(back.databaseInUseChosen[kZH]);
    EXPECT_FALSE(back.databaseInUseChosen[kBFME]);
    EXPECT_TRUE(back.databaseInUse[kZH]);
}

}  // namespace
}  // namespace vx
