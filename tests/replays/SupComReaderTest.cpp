/*
 * Tests the Supreme Commander reader on synthetic replay bytes that a builder writes from army
 * descriptions. The fixture's read builds the bytes and passes them, with option flags, to
 * ReadSupComReplay through the shared helper, which fills ctx.summary. A false result means the
 * file was refused. Each test checks the summary after its own read.
 */
#include "replays/SupComReader.h"

#include <gtest/gtest.h>

#include "replays/ReaderTestSupport.h"
#include "replays/ReadOptions.h"
#include "support/OtherReplayBuilders.h"

namespace vx {
namespace {

using test::SupComArmy;
using test::SupComReplayBuilder;

class SupComReaderTest : public ::testing::Test {
protected:
    GameCatalogue games;
    // ctx is built from games, so games must be declared first so that it is constructed before
    // ctx.
    test::ReadingContext ctx{games};

    ReadResult read(const SupComReplayBuilder& b, unsigned options = 0) {
        return test::readWith(ReadSupComReplay, ctx, b.build(), options);
    }
};

TEST_F(SupComReaderTest, HeaderMapAndOneHuman) {
    SupComArmy a;
    a.name = "Brackman";
    a.ownerId = "77123";
    ASSERT_TRUE(read(SupComReplayBuilder().armies({a})));
    // Fields the format does not hold get fixed values: an empty date and exe id, seed 0, a
    // release-date text, N/A cash and an unknown recorder.
    const ReplaySummary& rec = ctx.summary;
    EXPECT_EQ(rec.Game, kSUPCOM);
    EXPECT_EQ(rec.Version, "1.1.3280");
    EXPECT_EQ(rec.BuildDate, "Release date not defined");
    EXPECT_EQ(rec.Date, "");
    EXPECT_EQ(rec.ExeId, "");
    EXPECT_EQ(rec.Seed, 0);  // the format has none
    EXPECT_EQ(rec.Map, "SUPCOM\\Seton's Clutch");
    EXPECT_EQ(rec.SettingsText, "Starting Cash: $N/A");
    EXPECT_EQ(rec.RecorderSlot, kUnknownRecorder);
    const PlayerSlot& p = rec.Players[0];
    EXPECT_EQ(p.Kind, 'H');
    EXPECT_EQ(p.Name, "Brackman");
    EXPECT_EQ(p.Uid, "77123");
    EXPECT_EQ(p.Colour, 0);
    EXPECT_EQ(p.Faction, 0);
    EXPECT_EQ(p.Team, 0);
    // One army fills slot 0 only, and slot 1 stays empty.
    EXPECT_EQ(rec.Players[1].Kind, 'X');
}

TEST_F(SupComReaderTest, VersionFromTheFirstLine) {
    // The version is what follows the last 'v', with spaces removed and a trailing NUL dropped.
    // With no 'v', the whole line is kept without its spaces.
    const std::pair<std::string, const char*> cases[] = {
        {std::string("Supreme Commander v1.1.3280\0", 28), "1.1.3280"},
        {"Supreme Commander v1.1.3280", "1.1.3280"},
        {"Supreme Commander v1 v 1. 2", "1.2"},  // after the last v, spaces removed
        {"Supreme Commander", "SupremeCommander"},
    };
    for (const auto& [line, version] : cases) {
        ASSERT_TRUE(read(SupComReplayBuilder().firstLine(line))) << line;
        EXPECT_EQ(ctx.summary.Version, version) << line;
    }
}

TEST_F(SupComReaderTest, MapNames) {
    // After " - " the rest is kept; without " - " the first two characters are dropped, so SCMPX
    // becomes MPX.
    const std::pair<const char*, const char*> cases[] = {
        {"SCMP_009 - Seton's Clutch", "SUPCOM\\Seton's Clutch"},
        {"SCMPX", "SUPCOM\\MPX"},  // no " - ": the first two characters go
        {"Burial Mounds", "SUPCOM\\Burial Mounds"},
    };
    for (const auto& [name, map] : cases) {
        ASSERT_TRUE(read(SupComReplayBuilder().map(name))) << name;
        EXPECT_EQ(ctx.summary.Map, map) << name;
    }
}

TEST_F(SupComReaderTest, ValueMappings) {
    struct Case {
        float colour, faction, team;
        int wantColour, wantFaction, wantTeam;
    };
    // Colours 1 to 10 map to 0 to 9, and other values such as 11 or 0.5 map to 10. Factions 1 to 3
    // map to 0 to 2. Teams 2 and 3 map to 0 and 1, and other teams to -1.
    const Case cases[] = {
        {1.0f, 1.0f, 2.0f, 0, 0, 0},   {2.0f, 2.0f, 3.0f, 1, 1, 1},
        {3.0f, 3.0f, 1.0f, 2, 2, -1},  {4.0f, 3.0f, 4.0f, 3, 2, -1},
        {5.0f, 1.0f, 2.0f, 4, 0, 0},   {6.0f, 1.0f, 2.0f, 5, 0, 0},
        {7.0f, 1.0f, 2.0f, 6, 0, 0},   {8.0f, 1.0f, 2.0f, 7, 0, 0},
        {9.0f, 1.0f, 2.0f, 8, 0, 0},   {10.0f, 1.0f, 2.0f, 9, 0, 0},
        {11.0f, 1.0f, 2.0f, 10, 0, 0}, {0.5f, 1.0f, 2.0f, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SupComArmy a;
        a.colour = c.colour;
        a.faction = c.faction;
        a.team = c.team;
        ASSERT_TRUE(read(SupComReplayBuilder().armies({a})));
        EXPECT_EQ(ctx.summary.Players[0].Colour, c.wantColour) << c.colour;
        EXPECT_EQ(ctx.summary.Players[0].Faction, c.wantFaction) << c.faction;
        EXPECT_EQ(ctx.summary.Players[0].Team, c.wantTeam) << c.team;
    }
}

TEST_F(SupComReaderTest, KindFromHumanCivilianAndAi) {
    struct Case {
        bool human, civilian;
        const char* ai;
        char kind;
    };
    // A civilian is 'X' in these cases. Otherwise a non-empty AI name makes a computer even when
    // human is set, a human with no AI name is 'H', and an army that is neither is 'X'.
    const Case cases[] = {
        {true, false, "", 'H'},      {true, false, "adaptive", 'C'}, {false, false, "rush", 'C'},
        {true, true, "", 'X'},       {false, true, "rush", 'X'},     {false, false, "", 'X'},
    };
    for (const auto& c : cases) {
        SupComArmy a;
        a.human = c.human;
        a.civilian = c.civilian;
        a.ai = c.ai;
        ASSERT_TRUE(read(SupComReplayBuilder().armies({a})));
        EXPECT_EQ(ctx.summary.Players[0].Kind, c.kind) << c.human << c.civilian << c.ai;
    }
}

TEST_F(SupComReaderTest, ArmiesInEitherOrderUpToEight) {
    std::vector<SupComArmy> armies;
    // Odd armies write faction before the other keys, and 2.0 and 3.0 read as 1 and 2. Of the ten
    // armies only the first eight fill slots.
    for (int i = 0; i < 10; ++i) {
        SupComArmy a;
        a.name = "P" + std::to_string(i);
        a.ownerId = std::to_string(100 + i);
        a.armyName = "ARMY_" + std::to_string(i % 10);
        a.factionFirst = i % 2 == 1;
        a.faction = i % 2 == 1 ? 3.0f : 2.0f;
        armies.push_back(a);
    }
    ASSERT_TRUE(read(SupComReplayBuilder().armies(armies)));
    for (int i = 0; i < 8; ++i) {
        const PlayerSlot& p = ctx.summary.Players[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.Name, "P" + std::to_string(i));
        EXPECT_EQ(p.Uid, std::to_string(100 + i));
        EXPECT_EQ(p.Faction, i % 2 == 1 ? 2 : 1);
    }
}

TEST_F(SupComReaderTest, LongArmyNamesFallBackToTheKeyOrder) {
    SupComArmy a;
    // With this name the owner and faction are still found by their keys. The default army after
    // it is read as well, as a human.
    a.armyName = "NEUTRAL_CIVILIAN";  // position 19 is not the OwnerID key
    a.ownerId = "555";
    a.factionFirst = true;
    a.faction = 3.0f;
    ASSERT_TRUE(read(SupComReplayBuilder().armies({a, SupComArmy{}})));
    EXPECT_EQ(ctx.summary.Players[0].Uid, "555");
    EXPECT_EQ(ctx.summary.Players[0].Faction, 2);
    EXPECT_EQ(ctx.summary.Players[1].Kind, 'H');
}

TEST_F(SupComReaderTest, InvalidAndShortFiles) {
    // Refused inputs are an empty file, a magic with the wrong case, the first letters of the
    // magic alone, and a good file cut 12 bytes past the start of "OwnerID".
    EXPECT_FALSE(test::readWith(ReadSupComReplay, ctx, ""));
    EXPECT_FALSE(test::readWith(ReadSupComReplay, ctx, "SUPreme Commander v1\r\n"));
    EXPECT_FALSE(test::readWith(ReadSupComReplay, ctx, "Sup"));  // nothing to read after the magic
    const std::string good = SupComReplayBuilder().build();
    EXPECT_FALSE(test::readWith(ReadSupComReplay, ctx, good.substr(0, good.find("OwnerID") + 12)));
}

TEST_F(SupComReaderTest, RatingAndQuickCheck) {
    // The rating comes from the digits after "R". With kQuickHeaderCheck it is not read and stays
    // 0.
    ASSERT_TRUE(read(SupComReplayBuilder().rating("R42")));
    EXPECT_EQ(ctx.summary.Rating, 42);
    ASSERT_TRUE(read(SupComReplayBuilder().rating("R42"), kQuickHeaderCheck));
    EXPECT_EQ(ctx.summary.Rating, 0);
}

}  // namespace
}  // namespace vx
