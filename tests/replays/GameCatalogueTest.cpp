/*
 * Checks the ten-game catalogue against a table typed out independently in this file, so that a
 * changed value in either one fails a test. The checks cover each game's code, title and the
 * tested bits of its flags, its image indices, reader kind, and faction and colour tables with
 * their screen values. They also show how ids outside a table are rendered: each id is shifted by
 * the game's faction or colour base before it is looked up. BuildGameCatalogue is run against a
 * platform::MemoryRegistry filled with chosen keys to check the install paths and the one replay
 * folder it derives from registry values.
 */
#include "platform/WindowsPaths.h"
#include "replays/GameCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Text.h"
#include "platform/MemoryRegistry.h"

namespace vx {
namespace {

// The catalogue written out independently of the code, so that a typo in any
// table value fails here.
struct ExpectedGame {
    const char* code;
    const char* title;
    std::uint16_t flags;
    const char* lastReplay;
    const char* extension;
    int dbPage, icon, imageList;
    // Image indices in the order observer, map hacker, player and special, as
    // HoldsTheTenGamesInIndexOrder compares them.
    int images[4];
    ReaderKind reader;
    MapCaptionRule caption;
    ReplayCheckKind check;
    const char* idCaption;
    const char* profile;
    bool profileByName;
    // Offsets added to a faction or colour id before indexing its name table, e.g. faction -2 with
    // base 2 reads entry 0, "Observer".
    int factionBase, colourBase;
};

// Rows follow the catalogue's index order, so kGames[i] must describe games[i]; flags are written
// in full, including bits the catalogue drops.
const ExpectedGame kGames[] = {
    {"ZH", "Command and Conquer Generals Zero Hour", 0x187A, "00000000", ".rep", 0, 23, 2,
     {15, 17, 16, 18}, ReaderKind::Sage, MapCaptionRule::General, ReplayCheckKind::FixedFile, "", "",
     false, 2, 1},
    {"CCG", "Command and Conquer Generals", 0x187A, "00000000", ".rep", 1, 24, 2,
     {15, 17, 16, 18}, ReaderKind::Sage, MapCaptionRule::General, ReplayCheckKind::FixedFile, "", "",
     false, 2, 1},
    {"CNC3", "Command and Conquer 3 Tiberium Wars", 0x587A, "Last Replay", ".CNC3Replay", 2, 33, 13,
     {13, 12, 10, 11}, ReaderKind::Sage, MapCaptionRule::General, ReplayCheckKind::FixedFile,
     "Player ID", "/my_profile/my_cc3_profile/Persona.aspx?PID=%s", false, 2, 1},
    {"ROTWK", "Lord Of The Rings - Rise of the Witch-King", 0x1878, "Last Replay", ".bfme2replay",
     5, 28, 5, {15, 17, 16, 18}, ReaderKind::Sage, MapCaptionRule::General,
     ReplayCheckKind::FixedFile, "", "", false, 2, 1},
    {"ROL", "Rise Of The Legends", 0x03FF, "", ".rec", 3, 26, 6, {5, 6, 8, 7},
     ReaderKind::RiseOfLegends, MapCaptionRule::General, ReplayCheckKind::NewestPlaybackRec, "", "",
     false, 2, 0},
    {"CoH", "Company of Heroes", 0x6940, "temp", ".rec", 0, 27, 9, {0, 0, 0, 0}, ReaderKind::Relic,
     MapCaptionRule::Relic, ReplayCheckKind::None, "UID", "/player.php?player_name=%s", true, 0, 0},
    {"BFME", "Lord Of The Rings - The Battle for Middle-earth", 0x387A, "00000000", ".rep", 4, 29,
     10, {8, 1, 3, 2}, ReaderKind::Sage, MapCaptionRule::General, ReplayCheckKind::FixedFile, "", "",
     false, 2, 1},
    {"DoW", "Dawn of War: Dark Crusade", 0x2941, "", ".rec", 0, 30, 11, {0, 0, 0, 0},
     ReaderKind::Relic, MapCaptionRule::Relic, ReplayCheckKind::None, "", "", false, 0, 0},
    {"SUPCOM", "Supreme Commander", 0x4479, "LastGame", ".SupremeCommanderReplay", 0, 31, 12,
     {0, 0, 0, 0}, ReaderKind::SupCom, MapCaptionRule::General, ReplayCheckKind::None, "Player ID",
     "/scstats/player/ByGametype.aspx?PlayerID=%s", false, 0, 0},
    {"BFME2", "Lord Of The Rings - The Battle for Middle-earth II", 0x387A, "Last Replay",
     ".bfme2replay", 5, 25, 5, {15, 17, 16, 18}, ReaderKind::Sage, MapCaptionRule::General,
     ReplayCheckKind::FixedFile, "", "", false, 2, 1},
};

TEST(GameCatalogue, HoldsTheTenGamesInIndexOrder) {
    const GameCatalogue games;
    // If the count is wrong, the loop below would index past one of the two tables, so this is an
    // ASSERT.
    ASSERT_EQ(GameCatalogue::size(), 10);
    for (int i = 0; i < 10; ++i) {
        const ExpectedGame& e = kGames[i];
        const GameClass& g = games[i];
        SCOPED_TRACE(e.code);
        EXPECT_EQ(g.Code, e.code);
        EXPECT_EQ(g.Title, e.title);
        // The table's values, of which the catalogue keeps the bits the program tests.
        EXPECT_EQ(g.Flags, e.flags & kTestedGameFlags);
        EXPECT_EQ(g.LastReplayName, e.lastReplay);
        EXPECT_EQ(g.Extension, e.extension);
        EXPECT_EQ(g.DbPage, e.dbPage);
        EXPECT_EQ(g.Icon, e.icon);
        EXPECT_EQ(g.FactionImageList, e.imageList);
        EXPECT_EQ(g.ObserverImage, e.images[0]);
        EXPECT_EQ(g.MapHackerImage, e.images[1]);
        EXPECT_EQ(g.PlayerImage, e.images[2]);
        EXPECT_EQ(g.SpecialImage, e.images[3]);
        EXPECT_EQ(g.Reader, e.reader);
        EXPECT_EQ(g.MapCaption, e.caption);
        EXPECT_EQ(g.NewReplayCheck, e.check);
        EXPECT_EQ(g.IdCaption, e.idCaption);
        EXPECT_EQ(g.ProfileLink, e.profile);
        EXPECT_EQ(g.ProfileByName, e.profileByName);
        EXPECT_EQ(g.FactionBase, e.factionBase);
        EXPECT_EQ(g.ColourBase, e.colourBase);
        // Names and values are parallel vectors; ColourTablesWithScreenValues zips them by
        // position.
        EXPECT_EQ(g.ColourNames.size(), g.ColourValues.size());
        // Looking up the lower-cased code must still find index i, so indexOfCode ignores case.
        EXPECT_EQ(games.indexOfCode(text::toLower(e.code)), i);
    }
}

TEST(GameCatalogue, TestedFlagBitsMatchTheFeatureTable) {
    const GameCatalogue games;
    // Per game: the tested bits that are set.
    const std::vector<std::vector<int>> bits = {
        {1, 3, 5, 11, 12},     {1, 3, 5, 11, 12},          {1, 3, 5, 11, 12, 14},
        {3, 5, 11, 12},        {0, 1, 2, 3, 5, 7, 8, 9},   {8, 11, 14},
        {1, 3, 5, 11, 12},     {0, 8, 11},                 {0, 3, 5, 10, 14},
        {1, 3, 5, 11, 12}};
    // Bits 4, 6, 13 and 15 are not tested; for example, CoH's 0x6940 has bits 6, 8, 11, 13 and 14
    // set, and its row lists only 8, 11 and 14.
    const int tested[] = {0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 14};
    for (int i = 0; i < 10; ++i) {
        for (int bit : tested) {
            const bool expected =
                std::find(bits[i].begin(), bits[i].end(), bit) != bits[i].end();
            // Each tested bit is passed to has() on its own as a single-bit GameFlag, so a bit
            // that is set but not expected fails as surely as one that is missing.
            EXPECT_EQ(games[i].has(static_cast<GameFlag>(1u << bit)), expected)
                << games[i].Code << " bit " << bit;
        }
    }
}

using Names = std::vector<std::string>;

TEST(GameCatalogue, FactionTablesWithShortNames) {
    const GameCatalogue games;
    // Empty strings are ids the game does not use; factionName renders them as "Unknown".
    const Names bfme2 = {"Observer", "Random", "", "", "", "Men Of The West", "", "Elves",
                         "Dwarves", "Isengard", "Mordor", "Goblins"};
    const Names bfme2Short = {"Obs", "Rnd", "", "", "", "MotW", "", "Elv", "Dwrv", "Isen", "Mor",
                              "Gob"};
    // ROTWK's tables are BFME2's with one more faction appended at the end.
    Names rotwk = bfme2;
    rotwk.push_back("Angmar");
    Names rotwkShort = bfme2Short;
    rotwkShort.push_back("Ang");
    // Listed in catalogue index order; CoH and DoW have no short names, so their second vector is
    // empty.
    const std::vector<std::pair<Names, Names>> expected = {
        {{"Observer", "Random", "", "", "USA", "China", "GLA", "USA Super Weapon", "USA Laser",
          "USA Air Force", "China Tank", "China Infantry", "China Nuke", "GLA Toxin",
          "GLA Demolition", "GLA Stealth"},
         {"Obs", "Rnd", "", "", "VUSA", "VChina", "VGLA", "SWG", "Laser", "USAF", "Tank", "Inf",
          "Nuke", "Tox", "Demo", "Stealth"}},
        {{"Observer", "Random", "", "", "USA", "China", "GLA"},
         {"Obs", "Rnd", "", "", "USA", "China", "GLA"}},
        {{"Observer", "Random", "", "", "", "", "", "", "GDI", "NOD", "Scrin"},
         {"Obs", "Rnd", "", "", "", "", "", "", "GDI", "NOD", "Scrin"}},
        {rotwk, rotwkShort},
        {{"Observer", "Random", "Alin", "", "Cuotl", "Vinci"},
         {"Obs", "Rnd", "Aln", "", "Cuo", "Vin"}},
        {{"Allied Rifle Company", "Axis Infantry Company"}, {}},
        {{"Observer", "Random", "", "", "", "Rohan", "Gondor", "Isengard", "Mordor"},
         {"Obs", "Rnd", "", "", "", "Roh", "Gond", "Isen", "Mord"}},
        {{"Tau", "Necron", "Imperial Guard", "Orks", "Space Marines", "Chaos Marines", "Eldar"},
         {}},
        {{"UEF", "Aeon", "Cybran"}, {"UEF", "Aeon", "Cybr"}},
        {bfme2, bfme2Short},
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(games[i].FactionNames, expected[i].first) << games[i].Code;
        EXPECT_EQ(games[i].FactionShortNames, expected[i].second) << games[i].Code;
    }
}

TEST(GameCatalogue, ColourTablesWithScreenValues) {
    const GameCatalogue games;
    using Colours = std::vector<std::pair<std::string, std::uint32_t>>;
    const Colours generals = {{"Random", 0x000000}, {"Gold", 0xD9D900},   {"Red", 0xFF0000},
                              {"Blue", 0x0000FF},   {"Green", 0x008000},  {"Orange", 0xFF8000},
                              {"Cyan", 0x00CCCC},   {"Purple", 0x800080}, {"Pink", 0xFF80C0}};
    const Colours bfme2 = {{"Random", 0x000000}, {"Blue", 0x0000FF},   {"Red", 0xFF0000},
                           {"Gold", 0xD9D900},   {"Green", 0x008000},  {"Orange", 0xFF8000},
                           {"Cyan", 0x00CCCC},   {"Purple", 0x800080}, {"Pink", 0xFF80C0},
                           {"Gray", 0x808080},   {"White", 0xC0C0C0}};
    const std::vector<Colours> expected = {
        generals,
        generals,
        {{"Random", 0x000000}, {"Blue", 0x0000FF}, {"Yellow", 0xD9D900}, {"Green", 0x008000},
         {"Orange", 0xFF8000}, {"Pink", 0xFF88CA}, {"Purple", 0x800080}, {"Red", 0xFF0000},
         {"Cyan", 0x00E6E6}},
        bfme2,
        {{"Red", 0xFF0000}, {"Blue", 0x0000FF}, {"Green", 0x008000}, {"Gold", 0xD9D900},
         {"Cyan", 0x00CCCC}, {"Orange", 0xFF8000}, {"Purple", 0x800080}, {"Pink", 0xFF80C0}},
        {},
        {{"Random", 0x000000}, {"Yellow", 0xFFE200}, {"Red", 0xFF0000}, {"Cherry Pink", 0xB76289},
         {"Blue", 0x0000FF}, {"Bondi blue", 0x5986AB}, {"Green", 0x3CB245},
         {"Moss green", 0x3E9980}, {"Orange", 0xCF8744}, {"Dark Yellow", 0xCFAF49},
         {"Purple", 0x9966CC}, {"Pink", 0xFFCBDB}, {"Gray", 0x60675F}},
        {},
        {{"Red", 0xEF0808}, {"Green", 0x006500}, {"Blue", 0x101CD6}, {"Gold", 0xDEA621},
         {"White", 0xC0C0C0}, {"Teal", 0x294D4A}, {"Black", 0x000000}, {"Brown", 0x4A0400},
         {"Light Green", 0x298A52}, {"Light Red", 0xFF4500}, {"Unknown", 0x000000}},
        bfme2,
    };
    // Rebuilds the pairs from the two parallel vectors so that names and screen values are
    // compared together, entry by entry.
    for (int i = 0; i < 10; ++i) {
        Colours actual;
        for (std::size_t k = 0; k < games[i].ColourNames.size(); ++k) {
            actual.emplace_back(games[i].ColourNames[k], games[i].ColourValues[k]);
        }
        EXPECT_EQ(actual, expected[i]) << games[i].Code;
    }
    // Only ROL has AI difficulty names; the loop after checks that every other game has none.
    EXPECT_EQ(games[kROL].AiNames,
              (Names{"Easy", "Default", "Moderate", "Tough", "Tougher", "Toughest"}));
    for (int i = 0; i < 10; ++i) {
        if (i != kROL) {
            EXPECT_TRUE(games[i].AiNames.empty()) << games[i].Code;
        }
    }
}

TEST(GameCatalogue, UnknownIdsAndUnusedEntriesShowAsUnknown) {
    const GameCatalogue games;
    // CCG has 7 faction entries and base 2: id 14 reads entry 16, past the end; id 0 reads entry
    // 2, an empty (unused) name; id -2 reads entry 0.
    EXPECT_EQ(games[kCCG].factionName(14), "Unknown");  // past the list
    EXPECT_EQ(games[kCCG].factionName(0), "Unknown");   // unused entry
    EXPECT_EQ(games[kCCG].factionName(-2), "Observer");
    // ZH id 13 reads entry 15, the last of its 16; short name id 2 reads entry 4.
    EXPECT_EQ(games[kZH].factionName(13), "GLA Stealth");
    EXPECT_EQ(games[kZH].factionShortName(2), "VUSA");
    // ZH colours use base 1, so -1 reads entry 0 and 8 reads entry 9, one past its nine colours.
    EXPECT_EQ(games[kZH].colourName(-1), "Random");
    EXPECT_EQ(games[kZH].colourName(8), "Unknown");
    // ROL and SUPCOM use colour base 0; SUPCOM's entry 10 is its own "Unknown" colour.
    EXPECT_EQ(games[kROL].colourName(0), "Red");
    EXPECT_EQ(games[kSUPCOM].colourName(10), "Unknown");
}

TEST(GameCatalogue, BuildReadsInstallPathsAndTheRiseOfLegendsFolder) {
    using platform::RegistryRoot;
    platform::MemoryRegistry reg;
    reg.writeString(RegistryRoot::LocalMachine,
                    "\\SOFTWARE\\Electronic Arts\\EA Games\\Command and Conquer Generals Zero Hour",
                    "InstallPath", "C:\\Games\\ZH");
    // The trailing backslash must not be doubled when the executable name is appended, as the kCCG
    // expectation shows.
    reg.writeString(RegistryRoot::LocalMachine, "\\SOFTWARE\\Electronic Arts\\EA Games\\Generals",
                    "InstallPath", "C:\\Games\\Generals\\");
    reg.writeString(RegistryRoot::LocalMachine, "\\SOFTWARE\\THQ\\Company of Heroes", "InstallDir",
                    "D:\\CoH");
    reg.writeString(RegistryRoot::LocalMachine, "\\SOFTWARE\\THQ\\Dawn of War - Dark Crusade",
                    "InstallLocation", "D:\\DC");
    // A key whose value is missing gives no path.
    reg.createKey(RegistryRoot::LocalMachine, "\\SOFTWARE\\RISE_LEGENDSgame");
    // The current user's Personal shell folder is where the ROL replay folder is built from.
    reg.writeString(RegistryRoot::CurrentUser, std::string(platform::kShellFoldersKey), "Personal",
                    "C:\\Users\\me\\Documents");

    const GameCatalogue games = BuildGameCatalogue(reg);
    EXPECT_EQ(games[kZH].InstallPath, "C:\\Games\\ZH\\generals.exe");
    EXPECT_EQ(games[kCCG].InstallPath, "C:\\Games\\Generals\\generals.exe");
    EXPECT_EQ(games[kCoH].InstallPath, "D:\\CoH\\RelicCOH.exe");
    EXPECT_EQ(games[kDoW].InstallPath, "D:\\DC\\DarkCrusade.exe");
    // ROL's key exists without a value, and no keys were written for BFME2 or CNC3, so all three
    // get empty paths.
    EXPECT_EQ(games[kROL].InstallPath, "");
    EXPECT_EQ(games[kBFME2].InstallPath, "");
    EXPECT_EQ(games[kCNC3].InstallPath, "");
    // The Personal folder with "My Games\Rise Of Legends\" appended; no other game gets a replay
    // folder from the registry.
    EXPECT_EQ(games[kROL].ReplayFolder, "C:\\Users\\me\\Documents\\My Games\\Rise Of Legends\\");
    for (int i = 0; i < 10; ++i) {
        if (i != kROL) {
            EXPECT_EQ(games[i].ReplayFolder, "") << games[i].Code;
        }
    }
}

TEST(GameCatalogue, NoDocumentsFolderMeansNoRiseOfLegendsFolder) {
    const platform::MemoryRegistry reg;
    // An empty registry has no Personal folder, so no replay folder is built.
    EXPECT_EQ(BuildGameCatalogue(reg)[kROL].ReplayFolder, "");
}

}  // namespace
}  // namespace vx
