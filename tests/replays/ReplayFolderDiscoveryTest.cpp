/*
 * Tests BuildGameCatalogue and DiscoverReplayFolders against a FakeWinePrefix. The fixture sets
 * the user's Personal shell folder and APPDATA, then writes the registry. It builds a
 * LinuxPlatform whose environment lookups go to the prefix, and from that platform a catalogue
 * whose replay folders are filled for one game or all games. The cases cover registry leaf names,
 * install locations, profile files, single-game updates and two helper functions.
 */
#include "replays/ReplayFolderDiscovery.h"

#include <gtest/gtest.h>

#include "platform/linux/LinuxPlatform.h"
#include "replays/GameCatalogue.h"
#include "support/FakeWinePrefix.h"

namespace vx {
namespace {

using test::FakeWinePrefix;

constexpr const char* kShell = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

class DiscoveryTest : public ::testing::Test {
protected:
    FakeWinePrefix wine;

    // Every folder expected below is derived from these two values: C:\Docs and the Roaming
    // folder.
    void SetUp() override {
        wine.userValue(kShell, "Personal", "C:\\Docs");
        wine.userValue("Volatile Environment", "APPDATA", "C:\\users\\tester\\AppData\\Roaming");
    }

    GameCatalogue discover(int game = kAllGames) {
        // The registry has to be written before the platform is built, so that it sees the values
        // each test set.
        wine.writeRegistry();
        platform::LinuxPlatform system([&](const std::string& n) { return wine.env(n); });
        GameCatalogue games = BuildGameCatalogue(system.registry());
        DiscoverReplayFolders(games, game, system.registry(), system.paths());
        return games;
    }
};

TEST_F(DiscoveryTest, FoldersFromRegistryEntries) {
    wine.machineValue("Software\\Electronic Arts\\EA Games\\Command and Conquer Generals Zero Hour",
                      "UserDataLeafName", "Command and Conquer Generals Zero Hour Data");
    wine.machineValue("Software\\Electronic Arts\\Electronic Arts\\The Battle for Middle-earth II",
                      "UserDataLeafName", "My Battle for Middle-earth(tm) II Files");
    wine.machineValue("Software\\Wow6432Node\\THQ\\Dawn of War - Dark Crusade", "InstallLocation",
                      "C:\\THQ\\Dark Crusade");
    const GameCatalogue games = discover();
    EXPECT_EQ(games[kZH].ReplayFolder, "C:\\Docs\\Command and Conquer Generals Zero Hour Data\\Replays\\");
    EXPECT_EQ(games[kCCG].ReplayFolder, "C:\\Docs\\Command and Conquer Generals Data\\Replays\\");
    EXPECT_EQ(games[kCNC3].ReplayFolder, "C:\\Docs\\Command & Conquer 3 Tiberium Wars\\Replays\\");
    EXPECT_EQ(games[kBFME2].ReplayFolder, "%APPDATA%\\My Battle for Middle-earth(tm) II Files\\Replays");
    EXPECT_EQ(games[kROTWK].ReplayFolder, "");
    EXPECT_EQ(games[kBFME].ReplayFolder, "");
    EXPECT_EQ(games[kCoH].ReplayFolder, "C:\\Docs\\My Games\\Company of Heroes\\playback\\");
    EXPECT_EQ(games[kDoW].ReplayFolder, "C:\\THQ\\Dark Crusade\\playback\\");
    EXPECT_EQ(games[kDoW].InstallPath, "C:\\THQ\\Dark Crusade\\DarkCrusade.exe");
    EXPECT_EQ(games[kROL].ReplayFolder, "C:\\Docs\\My Games\\Rise Of Legends\\");
    EXPECT_EQ(games[kSUPCOM].ReplayFolder,
              "C:\\users\\tester\\AppData\\Roaming\\Gas Powered Games\\SupremeCommander\\");
}

TEST_F(DiscoveryTest, Cnc3LeafAndMissingZeroHour) {
    wine.machineValue("Software\\Electronic Arts\\Electronic Arts\\Command and Conquer 3",
                      "UserDataLeafName", "CNC3 Data");
    const GameCatalogue games = discover();
    EXPECT_EQ(games[kCNC3].ReplayFolder, "C:\\Docs\\CNC3 Data\\Replays\\");
    // Without the kZH leaf, both kZH and kCCG stay empty, because kCCG is derived from kZH.
    EXPECT_EQ(games[kZH].ReplayFolder, "");
    EXPECT_EQ(games[kCCG].ReplayFolder, "");
}

TEST_F(DiscoveryTest, RiseOfLegendsProfile) {
    // The first CurrentProfileFile line wins. Its ".profile" suffix is dropped and "Recorded
    // Games" is appended below it.
    wine.driveFile("Docs/My Games/Rise Of Legends/personal.ini",
                   "[Profile]\r\nOther=1\r\nCurrentProfileFile=Bob.profile\r\nCurrentProfileFile=Al.profile\r\n");
    EXPECT_EQ(discover(kROL)[kROL].ReplayFolder,
              "C:\\Docs\\My Games\\Rise Of Legends\\Bob\\Recorded Games\\");
}

TEST_F(DiscoveryTest, SupremeCommanderProfile) {
    // current = 2 picks the second Name entry, so the index counts from 1.
    wine.driveFile("users/tester/AppData/Roaming/Gas Powered Games/SupremeCommander/Game.prefs",
                   "profile = {\n    current = 2,\n    profiles = {\n"
                   "        {\n            Name = 'A',\n        },\n"
                   "        {\n            Name = 'B',\n        },\n    },\n}\n");
    EXPECT_EQ(discover(kSUPCOM)[kSUPCOM].ReplayFolder,
              "C:\\users\\tester\\AppData\\Roaming\\Gas Powered Games\\SupremeCommander\\replays\\B\\");
}

TEST_F(DiscoveryTest, SupremeCommanderFirstProfileWhenCurrentIsNoNumber) {
    // The lowercase game.prefs is found as well. When current is not a number, the first Name is
    // used.
    wine.driveFile("users/tester/AppData/Roaming/Gas Powered Games/SupremeCommander/game.prefs",
                   "current = x,\nName = 'First',\nName = 'Second',\n");
    EXPECT_EQ(discover(kSUPCOM)[kSUPCOM].ReplayFolder,
              "C:\\users\\tester\\AppData\\Roaming\\Gas Powered Games\\SupremeCommander\\replays\\First\\");
}

TEST_F(DiscoveryTest, OneGameChangesOnlyItsFolder) {
    wine.machineValue("Software\\Electronic Arts\\EA Games\\Command and Conquer Generals Zero Hour",
                      "UserDataLeafName", "Command and Conquer Generals Zero Hour Data");
    wine.writeRegistry();
    platform::LinuxPlatform system([&](const std::string& n) { return wine.env(n); });
    GameCatalogue games = BuildGameCatalogue(system.registry());
    // Marks every entry, so any folder that discovery leaves unchanged is still "before".
    for (int i = 0; i < kGameCount; ++i) games.at(i).ReplayFolder = "before";
    DiscoverReplayFolders(games, kCoH, system.registry(), system.paths());
    for (int i = 0; i < kGameCount; ++i) {
        EXPECT_EQ(games[i].ReplayFolder == "before", i != kCoH) << games[i].Code;
    }
    // Asking for kCCG rewrites the kZH folder too, because kCCG is derived from it.
    DiscoverReplayFolders(games, kCCG, system.registry(), system.paths());
    EXPECT_NE(games[kZH].ReplayFolder, "before");  // Generals derives from Zero Hour
    EXPECT_EQ(games[kCCG].ReplayFolder, "C:\\Docs\\Command and Conquer Generals Data\\Replays\\");
}

TEST(Discovery, GeneralsFolderAndTextBetween) {
    EXPECT_EQ(GeneralsFolderFrom("C:\\D\\Command and Conquer Generals Zero Hour Data\\Replays\\"),
              "C:\\D\\Command and Conquer Generals Data\\Replays\\");
    // TextBetween returns the text between the first start marker and the end marker after it. An
    // empty value, a missing end marker or a missing start marker all give "".
    EXPECT_EQ(TextBetween("    current = 2,", "= ", ","), "2");
    EXPECT_EQ(TextBetween("Name = '',", "= '", "',"), "");
    EXPECT_EQ(TextBetween("Name = 'x'", "= '", "',"), "");
    EXPECT_EQ(TextBetween("no markers", "= '", "',"), "");
}

}  // namespace
}  // namespace vx
