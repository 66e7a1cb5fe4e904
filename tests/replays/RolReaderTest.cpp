/*
 * Tests ReadRolReplay through test::readWith, which feeds built bytes to the reader with a
 * ReadingContext holding the catalogue, a summary and optional databases. The default
 * RolReplayBuilder output gives a host with a UID, a guest and an empty third slot. The cases
 * cover player attribute mappings, rejected headers, seed and map rules, the quick check, early
 * ends, quick matches, database filing, line ends and the rating marker.
 */
#include "replays/RolReader.h"

#include <gtest/gtest.h>

#include "replays/ReaderTestSupport.h"
#include "replays/ReadOptions.h"
#include "support/FakeHooks.h"
#include "support/OtherReplayBuilders.h"

namespace vx {
namespace {

using test::RolPlayer;
using test::RolReplayBuilder;

class RolReaderTest : public ::testing::Test {
protected:
    GameCatalogue games;
    test::ReadingContext ctx{games};

    ReadResult read(const RolReplayBuilder& b, unsigned options = 0, bool wide = false) {
        // Every read overwrites ctx.summary, so each test reads the summary of its latest call.
        return test::readWith(ReadRolReplay, ctx, b.build(), options, wide);
    }
};

TEST_F(RolReaderTest, HeaderPlayersAndHost) {
    ASSERT_TRUE(read(RolReplayBuilder()));
    const ReplaySummary& rec = ctx.summary;
    EXPECT_EQ(rec.Game, kROL);
    EXPECT_EQ(rec.Seed, 12345);
    EXPECT_EQ(rec.Map, "ROL\\Ascendance");
    EXPECT_EQ(rec.SettingsText, "Starting Cash: $N/A");
    EXPECT_EQ(rec.Version, "");
    EXPECT_EQ(rec.Length, 0);  // the header has none
    EXPECT_FALSE(rec.QuickMatch);
    EXPECT_EQ(rec.Players[0].Name, "Host");
    EXPECT_EQ(rec.Players[0].Kind, 'H');
    EXPECT_EQ(rec.Players[0].Uid, "0A000001");
    EXPECT_EQ(rec.Players[1].Name, "Guest");
    EXPECT_EQ(rec.Players[1].Faction, 2);
    EXPECT_EQ(rec.Players[1].Uid, "");
    EXPECT_EQ(rec.Players[2].Kind, 'X');
}

TEST_F(RolReaderTest, PlayerAttributeMappings) {
    struct Case {
        RolPlayer player;
        char kind;
        int faction, colour, team, ai;
    };
    // Flags "3" give a human, "1" and "2" a computer and "0" an empty slot. The first row shows
    // that numbers out of range fall back to faction -1, colour 0, team -1 and AI level 1.
    const Case cases[] = {
        {{"3", "16", "9", "5", "7", "A"}, 'H', -1, 0, -1, 1},
        {{"3", "1", "7", "4", "5", "A"}, 'H', -2, 7, 4, 5},
        {{"1", "0", "0", "-3", "0", "A"}, 'C', 0, 0, -3, 0},
        {{"2", "3", "-1", "0", "-1", "A"}, 'C', 3, 0, 0, 1},
        {{"0", "2", "3", "2", "2", "A"}, 'X', 2, 3, 2, 2},
    };
    for (const auto& c : cases) {
        // Eight filler players, so only slot 0 differs between cases.
        std::vector<RolPlayer> players(8, RolPlayer{"0", "0", "0", "0", "0", ""});
        players[0] = c.player;
        ASSERT_TRUE(read(RolReplayBuilder().players(players)));
        const PlayerSlot& p = ctx.summary.Players[0];
        SCOPED_TRACE(c.player.flags + "/" + c.player.tribe + "/" + c.player.who);
        EXPECT_EQ(p.Kind, c.kind);
        EXPECT_EQ(p.Faction, c.faction);
        EXPECT_EQ(p.Colour, c.colour);
        EXPECT_EQ(p.Team, c.team);
        EXPECT_EQ(p.AiLevel, c.ai);
    }
}

TEST_F(RolReaderTest, NotRiseOfLegends) {
    // Rejected inputs: a space before <ROOT> on line two, a third line that is not the setup, an
    // empty file, and a Relic header.
    const std::pair<const char*, std::string> cases[] = {
        {"second line with a space", RolReplayBuilder().root(" <ROOT>").build()},
        {"third line without setup", RolReplayBuilder().setup("<GAME seed=\"1\">").build()},
        {"empty", ""},
        {"Relic file", std::string("\x05\0\0\0COH", 7)},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(test::readWith(ReadRolReplay, ctx, bytes)) << what;
    }
}

TEST_F(RolReaderTest, SeedAndMapRules) {
    ASSERT_TRUE(read(RolReplayBuilder().seed("x").mapFile("maps/Plain.xml")));
    // A non-numeric seed becomes -1.
    EXPECT_EQ(ctx.summary.Seed, -1);
    EXPECT_EQ(ctx.summary.Map, "ROL\\ain");  // no ")": the first seven characters go
    ASSERT_TRUE(read(RolReplayBuilder().mapFile("")));
    // An empty map file leaves just the "ROL\" prefix.
    EXPECT_EQ(ctx.summary.Map, "ROL\\");
}

TEST_F(RolReaderTest, QuickHeaderCheckChangesOnlyGameAndSeed) {
    ASSERT_TRUE(read(RolReplayBuilder().seed("-7"), kQuickHeaderCheck));
    ReplaySummary expected;
    expected.Game = kROL;
    expected.Seed = -7;
    // The quick check must leave every field except Game and Seed at its default.
    EXPECT_EQ(ctx.summary, expected);
}

TEST_F(RolReaderTest, EarlyEndsAreSuccessful) {
    // A player number that is not a number ends the reading with what was read.
    std::vector<RolPlayer> players(8, RolPlayer{"3", "0", "0", "0", "0", "P"});
    // The bad team on the second player stops the read, yet the read still succeeds. Kind is
    // already set, but Colour and Name are not.
    players[1].team = "x";
    ASSERT_TRUE(read(RolReplayBuilder().players(players)));
    EXPECT_EQ(ctx.summary.Players[1].Kind, 'H');
    EXPECT_EQ(ctx.summary.Players[1].Colour, 0);
    EXPECT_EQ(ctx.summary.Players[1].Name, "");
    EXPECT_EQ(ctx.summary.Players[0].Uid, "");  // the host block is never reached
    // Fewer than eight player lines.
    players.resize(3);
    // With only three player lines, the slots after them stay 'X'.
    players[1].team = "1";
    ASSERT_TRUE(read(RolReplayBuilder().players(players)));
    EXPECT_EQ(ctx.summary.Players[2].Kind, 'H');
    EXPECT_EQ(ctx.summary.Players[3].Kind, 'X');
}

TEST_F(RolReaderTest, QuickMatchWithoutMultiplayerBlock) {
    // Without a server IP the game counts as a quick match and the host gets no UID.
    ASSERT_TRUE(read(RolReplayBuilder().serverIp(std::nullopt)));
    EXPECT_TRUE(ctx.summary.QuickMatch);
    EXPECT_EQ(ctx.summary.Players[0].Uid, "");
}

TEST_F(RolReaderTest, MissingGameInfoEndStopsAtTheEndOfTheFile) {
    // Without the end marker of the game info, reading runs to the end of the file. Players are
    // still read and QuickMatch is true.
    ASSERT_TRUE(read(RolReplayBuilder().gameInfoEnd(false)));
    EXPECT_TRUE(ctx.summary.QuickMatch);
    EXPECT_EQ(ctx.summary.Players[1].Name, "Guest");
}

TEST_F(RolReaderTest, HostIsFiledInTheDatabases) {
    test::FakeDatabases db;
    // The host's UID is listed as special. Two entries are expected: a Uid entry for slot 1 and a
    // Special entry with description "-".
    db.specials = {"0A000001"};
    ctx.databases = &db;
    ASSERT_TRUE(read(RolReplayBuilder()));
    EXPECT_TRUE(ctx.summary.Players[0].Special);
    EXPECT_FALSE(ctx.summary.Players[0].MapHacker);
    ASSERT_EQ(db.added.size(), 2u);
    EXPECT_EQ(db.added[0].type, DbType::Uid);
    EXPECT_EQ(db.added[0].slot, 1);
    EXPECT_EQ(db.added[0].game, kROL);
    EXPECT_EQ(db.added[1].type, DbType::Special);
    EXPECT_EQ(db.added[1].description, std::optional<std::string>("-"));

    db.added.clear();
    // kNoDatabaseUpdate adds nothing and also leaves Special false.
    ASSERT_TRUE(read(RolReplayBuilder(), kNoDatabaseUpdate));
    EXPECT_TRUE(db.added.empty());
    EXPECT_FALSE(ctx.summary.Players[0].Special);
    // A server IP that is not all numbers adds nothing to the databases.
    ASSERT_TRUE(read(RolReplayBuilder().serverIp("10.0.x.1")));
    EXPECT_TRUE(db.added.empty());
}

TEST_F(RolReaderTest, LineEndsInBothForms) {
    // The narrow form accepts LF line ends, and the UTF-16-path form accepts the default line
    // ends.
    ASSERT_TRUE(read(RolReplayBuilder().lineEnd("\n")));
    EXPECT_EQ(ctx.summary.Players[0].Uid, "0A000001");
    ASSERT_TRUE(read(RolReplayBuilder(), 0, true));
    EXPECT_EQ(ctx.summary.Players[0].Uid, "0A000001");
    // The UTF-16-path form splits at CR LF only.
    EXPECT_FALSE(read(RolReplayBuilder().lineEnd("\n"), 0, true));
}

TEST_F(RolReaderTest, AttributeRule) {
    // RolAttribute matches name=" as a plain substring and returns the text up to the next quote.
    // A value with no closing quote gives "".
    EXPECT_EQ(RolAttribute("<P name=\"Bob\" team=\"1\">", "name"), "Bob");
    EXPECT_EQ(RolAttribute("<P name=\"\">", "name"), "");
    EXPECT_EQ(RolAttribute("<P team=\"1\">", "name"), "");
    EXPECT_EQ(RolAttribute("<P name=\"open", "name"), "");
    EXPECT_EQ(RolAttribute("<P filename=\"x\" name=\"y\">", "name"), "x");  // first occurrence
}

TEST_F(RolReaderTest, RatingMarkerIsRead) {
    // A rating marker at the end of the file is read here as well.
    ASSERT_TRUE(read(RolReplayBuilder().rating("R05")));
    EXPECT_EQ(ctx.summary.Rating, 5);
}

}  // namespace
}  // namespace vx
