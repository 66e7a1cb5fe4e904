/*
 * Checks ReadRelicReplay on recordings built by RelicReplayBuilder in its two layouts, false and
 * true, which read as kCoH and kDoW. The tests cover the summary's game, date, time, length, map,
 * title, settings text and players, including teams, factions and names, and how cut or unknown
 * files are handled. A fixture holds a catalogue and a reading context. read builds the bytes and
 * passes them through test::readWith, and each test then inspects ctx.summary, which keeps the
 * result of the last read.
 */
#include "replays/RelicReader.h"

#include <gtest/gtest.h>

#include "replays/ReaderTestSupport.h"
#include "replays/ReadOptions.h"
#include "support/OtherReplayBuilders.h"

namespace vx {
namespace {

using test::RelicPlayer;
using test::RelicReplayBuilder;

class RelicReaderTest : public ::testing::Test {
protected:
    // ctx refers to games, so games must be declared, and therefore built, first.
    GameCatalogue games;
    test::ReadingContext ctx{games};

    ReadResult read(const RelicReplayBuilder& b, unsigned options = 0) {
        return test::readWith(ReadRelicReplay, ctx, b.build(), options);
    }
};

TEST_F(RelicReaderTest, CompanyOfHeroesRecording) {
    ASSERT_TRUE(read(RelicReplayBuilder(false)));
    const ReplaySummary& rec = ctx.summary;
    EXPECT_EQ(rec.Game, kCoH);
    EXPECT_EQ(rec.Date, "2007-03-12");
    EXPECT_EQ(rec.Time, "20:15");
    EXPECT_EQ(rec.Length, 1800);
    EXPECT_EQ(rec.Map, "CoH\\2p_semois");
    EXPECT_EQ(rec.FileName, "Semois showdown");
    EXPECT_EQ(rec.SettingsText, "Game Type: Victory Point Control");
    EXPECT_EQ(rec.Version, "");
    // Recordings of this layout name no recorder.
    EXPECT_EQ(rec.RecorderSlot, kUnknownRecorder);
    EXPECT_EQ(rec.Players[0].Name, "Baker");
    EXPECT_EQ(rec.Players[0].Kind, 'H');
    EXPECT_EQ(rec.Players[0].Faction, 0);
    EXPECT_EQ(rec.Players[0].Colour, -1);
    EXPECT_EQ(rec.Players[1].Name, "Krause");
    EXPECT_EQ(rec.Players[1].Faction, 1);
    EXPECT_EQ(rec.Players[1].Team, 1);
    // Slot 2 has no player and shows as kind 'X'.
    EXPECT_EQ(rec.Players[2].Kind, 'X');
}

TEST_F(RelicReaderTest, CompanyOfHeroesTeamsFollowTheFirstPlayersFaction) {
    ASSERT_TRUE(read(RelicReplayBuilder(false).players(
        {RelicPlayer{u"A", "axis"}, RelicPlayer{u"B", "allies"}, RelicPlayer{u"C", "axis"},
         RelicPlayer{u"D", "allies"}})));
    // The first player's faction sets team 0. Axis is faction 1 and allies 0, so the axis players
    // are on team 0 and the allies on team 1.
    const auto& p = ctx.summary.Players;
    EXPECT_EQ(p[0].Faction, 1);
    EXPECT_EQ(p[1].Faction, 0);
    EXPECT_EQ(p[0].Team, 0);
    EXPECT_EQ(p[1].Team, 1);
    EXPECT_EQ(p[2].Team, 0);
    EXPECT_EQ(p[3].Team, 1);
}

TEST_F(RelicReaderTest, CompanyOfHeroesGameTypes) {
    // A code not in the reader's table gives "Unknown".
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x93681A82, "Game Type: Victory Point Control"},
        {0x15ACAB73, "Game Type: Anihilation"},
        {0x12345678, "Game Type: Unknown"},
    };
    for (const auto& [code, text] : cases) {
        ASSERT_TRUE(read(RelicReplayBuilder(false).gameType(code)));
        EXPECT_EQ(ctx.summary.SettingsText, text);
    }
}

TEST_F(RelicReaderTest, DawnOfWarRecordingFarIntoTheFile) {
    ASSERT_TRUE(read(RelicReplayBuilder(true)));
    const ReplaySummary& rec = ctx.summary;
    EXPECT_EQ(rec.Game, kDoW);
    EXPECT_EQ(rec.Date, "");
    EXPECT_EQ(rec.Map, "DoW\\2p_fata_morgana");
    EXPECT_EQ(rec.FileName, "Fata showdown");
    EXPECT_EQ(rec.SettingsText, "Win Conditions: Annihilation, Game Timer");
    EXPECT_EQ(rec.Players[0].Name, "Gabriel");
    EXPECT_EQ(rec.Players[0].Faction, 4);
    EXPECT_EQ(rec.Players[0].Team, 1);
    EXPECT_EQ(rec.Players[1].Faction, 5);
    EXPECT_EQ(rec.Players[1].Team, 2);
}

TEST_F(RelicReaderTest, DawnOfWarWinConditions) {
    // Unknown codes are skipped, and with none known, or none given, the text is N/A. Known ones
    // are joined with commas in the order given.
    const std::pair<std::vector<std::uint32_t>, const char*> cases[] = {
        {{}, "Win Conditions: N/A"},
        {{0x11111111}, "Win Conditions: N/A"},
        {{0x2BD05ECA, 0x11111111, 0x6CA81499}, "Win Conditions: Control Area, Destroy HQ"},
        {{0x74C54396, 0x931DD8F4, 0xB2388375, 0xE3CBCB5E},
         "Win Conditions: Take and Hold, Sudden Death, Assassinate, Economic Victory"},
    };
    for (const auto& [codes, text] : cases) {
        ASSERT_TRUE(read(RelicReplayBuilder(true).winConditions(codes)));
        EXPECT_EQ(ctx.summary.SettingsText, text);
    }
}

TEST_F(RelicReaderTest, DawnOfWarRaces) {
    const std::pair<const char*, int> cases[] = {
        {"tau_race", 0}, {"necron_race", 1}, {"guard_race", 2}, {"ork_race", 3},
        {"space_marine_race", 4}, {"chaos_marine_race", 5}, {"eldar_race", 6},
        {"witch_hunter_race", 14},  // not in the table: shows as unknown
    };
    for (const auto& [race, faction] : cases) {
        ASSERT_TRUE(read(RelicReplayBuilder(true).players({RelicPlayer{u"P", race, 3}})));
        EXPECT_EQ(ctx.summary.Players[0].Faction, faction) << race;
    }
}

TEST_F(RelicReaderTest, PlayerNames) {
    ASSERT_TRUE(read(RelicReplayBuilder(false).players(
        {RelicPlayer{u"", "allies"}, RelicPlayer{u"\u0418\u0432\u0430\u043d", "axis"},
         RelicPlayer{u"\u0411\u043e\u0440\u0438\u0441", "allies"},
         RelicPlayer{std::u16string(u"x") + char16_t(0x5), "axis"}})));
    const auto& p = ctx.summary.Players;
    EXPECT_EQ(p[0].Kind, 'X');  // empty name: no player
    // Names in Cyrillic keep every character, including a first letter whose
    // low byte is a control code.
    EXPECT_EQ(p[1].Name, "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd");
    EXPECT_EQ(p[1].Kind, 'H');
    EXPECT_EQ(p[1].Faction, 1);
    EXPECT_EQ(p[2].Name, "\xd0\x91\xd0\xbe\xd1\x80\xd0\xb8\xd1\x81");
    EXPECT_EQ(p[2].Kind, 'H');
    EXPECT_EQ(p[3].Name, "x");  // a control character before the end is dropped
}

TEST_F(RelicReaderTest, LengthInEighthsOfASecond) {
    // Ticks are eighths of a second, divided with the remainder dropped: 14400 / 8 = 1800, 15 / 8
    // = 1 and 7 / 8 = 0.
    const std::pair<std::uint32_t, int> cases[] = {{14400, 1800}, {7, 0}, {15, 1}, {0, 0}};
    for (const auto& [ticks, length] : cases) {
        ASSERT_TRUE(read(RelicReplayBuilder(false).ticks(ticks)));
        EXPECT_EQ(ctx.summary.Length, length);
    }
}

TEST_F(RelicReaderTest, UnknownTagIsInvalidButDamageAfterTheTagIsNot) {
    // An empty file, an unrecognised tag and an XML text all fail.
    EXPECT_FALSE(test::readWith(ReadRelicReplay, ctx, ""));
    EXPECT_FALSE(test::readWith(ReadRelicReplay, ctx, std::string("\x05\0\0\0XYZ....", 11)));
    EXPECT_FALSE(test::readWith(ReadRelicReplay, ctx, "<?xml?>\r\n<ROOT>\r\n"));
    const std::string good = RelicReplayBuilder(false).build();
    // Cut inside the players: the reading keeps what it found and succeeds.
    const std::string cut = good.substr(0, good.find("DATAINFO") + 40);
    ctx.summary.Players[0].Name = "old";
    EXPECT_TRUE(test::readWith(ReadRelicReplay, ctx, cut));
    EXPECT_EQ(ctx.summary.Game, kCoH);
    EXPECT_EQ(ctx.summary.Map, "CoH\\2p_semois");
    // Nothing but the tag.
    EXPECT_TRUE(test::readWith(ReadRelicReplay, ctx, std::string("\x05\0\0\0COH", 7)));
}

}  // namespace
}  // namespace vx
