/*
 * Tests three label builders on a replay summary: the game type made from team numbers, a map
 * caption that also rewrites the stored map key, and a version label whose format depends on the
 * game.
 */
#include "replays/SummaryLabels.h"

#include <gtest/gtest.h>

#include "replays/GameCatalogue.h"
#include "replays/GameType.h"
#include "replays/ReplaySummary.h"

namespace vx {
namespace {

// Fills slots from 0 in list order as humans of faction 2, which is not the observer value, and
// leaves the rest at their defaults.
ReplaySummary withTeams(std::initializer_list<int> teams) {
    ReplaySummary rec;
    std::size_t i = 0;
    for (int t : teams) {
        rec.Players[i].Kind = 'H';
        rec.Players[i].Faction = 2;
        rec.Players[i].Team = static_cast<std::int8_t>(t);
        ++i;
    }
    return rec;
}

TEST(BuildGameType, Cases) {
    struct Case {
        std::initializer_list<int> teams;
        const char* type;
    };
    // Each -1 is a side of its own, and equal team numbers form one side, listed smallest first,
    // so {0,1,1,2,2,2} gives 1v2v3. Teams 4 and 7 are not counted, so {4,-1,7} gives "1".
    const Case cases[] = {
        {{-1, -1}, "1v1"},       {{0, 0, 1, 1}, "2v2"},      {{-1, -1, -1}, "1v1v1"},
        {{-1, 0, 0}, "1v2"},     {{-1}, "1"},                 {{}, ""},
        {{0, 1, 1, 2, 2, 2}, "1v2v3"}, {{3, 0}, "1v1"},       {{4, -1, 7}, "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildGameType(withTeams(c.teams)), c.type);
}

// Faction -2 makes slot 2 an observer and kind 'X' makes slot 3 empty, so two sides are left.
TEST(BuildGameType, LeavesOutObserversAndEmptySlots) {
    ReplaySummary rec = withTeams({-1, -1, -1, 0});
    rec.Players[2].Faction = -2;  // observer
    rec.Players[3].Kind = 'X';
    EXPECT_EQ(BuildGameType(rec), "1v1");
    rec.Players[1].Kind = 'C';  // computers count
    EXPECT_EQ(BuildGameType(rec), "1v1");
}

TEST(MapCaption, GeneralAndRelicRules) {
    const GameCatalogue games;
    struct Case {
        int game;
        const char* map;
        const char* mapTitle;
        const char* caption;
        const char* mapAfter;
    };
    // The map key is also rewritten: BFME2 and CNC3 keys lose apostrophes and CoH and DoW keys
    // lose "2p_". A non-empty title is shown as given; otherwise the caption is the last backslash
    // part in capitals.
    const Case cases[] = {
        {kZH, "ZH\\Tournament Desert", "", "TOURNAMENT DESERT", "ZH\\Tournament Desert"},
        {kBFME2, "BFME2\\ford's end", "", "FORD'S END", "BFME2\\fords end"},
        {kCNC3, "CNC3\\map_mp_2_simon", "Riverside Rumble", "Riverside Rumble",
         "CNC3\\map_mp_2_simon"},
        {kCNC3, "CNC3\\o'neil", "O'Neil's Rest", "O'Neil's Rest", "CNC3\\oneil"},
        {kCoH, "CoH\\2p_semois", "", "SEMOIS", "CoH\\semois"},
        {kDoW, "DoW\\2p_Fata Morgana", "", "FATA MORGANA", "DoW\\Fata Morgana"},
        {kZH, "ZH\\a\\b", "", "B", "ZH\\a\\b"},
        {kZH, "nomap", "", "NOMAP", "nomap"},
    };
    for (const auto& c : cases) {
        ReplaySummary rec;
        rec.Game = static_cast<std::uint8_t>(c.game);
        rec.Map = c.map;
        rec.MapTitle = c.mapTitle;
        EXPECT_EQ(MapCaption(rec, games), c.caption) << c.map;
        EXPECT_EQ(rec.Map, c.mapAfter) << c.map;
    }
}

TEST(VersionLabel, Cases) {
    ReplaySummary rec;
    rec.Game = kZH;
    // For Zero Hour only the first two dotted parts are kept, after any "Version " prefix. SupCom
    // keeps the whole string.
    EXPECT_EQ(VersionLabel(rec, "1.04.0"), "Version 1.04");
    EXPECT_EQ(VersionLabel(rec, "Version 1.04"), "Version 1.04");
    EXPECT_EQ(VersionLabel(rec, "2.01.2614 Build 37001 bu"), "Version 2.01");
    EXPECT_EQ(VersionLabel(rec, ""), "");
    rec.Game = kSUPCOM;
    EXPECT_EQ(VersionLabel(rec, "1.1.3280"), "Version 1.1.3280");
}

}  // namespace
}  // namespace vx
