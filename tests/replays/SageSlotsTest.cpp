/*
 * Checks how the SAGE reader turns each slot of the setup's S= entry into a PlayerSlot. The cases
 * cover range rules for colour, faction and team, IP-based identities, name cutting, computer and
 * empty slots, Cnc3 observers, commentators, online ids and clan tags, database filing per human,
 * and the seeded reveal of random factions and colours. Each file is built with eight slots and
 * read through test::readSage into one shared ReadingContext, whose summary, RevealedRandom flags
 * and RevealMarker are then checked. The database cases point ctx.databases at a FakeDatabases
 * that records every addition and lookup.
 */
#include <gtest/gtest.h>

#include "replays/ReadOptions.h"
#include "replays/SageTestSupport.h"
#include "support/FakeHooks.h"
#include "support/ReplayBuilder.h"

namespace vx {
namespace {

using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

class SageSlotsTest : public ::testing::Test {
protected:
    GameCatalogue games;
    test::ReadingContext ctx{games};

    // Puts the given slot first and fills the other seven with empty slots. The returned reference
    // points into ctx.summary and holds only until the next read. A failed read is recorded with
    // EXPECT, so the caller still gets slot 0.
    const PlayerSlot& readSlot(SageMagic magic, SageSlot slot, unsigned options = 0) {
        SageReplayBuilder b(magic);
        b.withSlots({slot, SageSlot::empty(), SageSlot::empty(), SageSlot::empty(),
                 SageSlot::empty(), SageSlot::empty(), SageSlot::empty(), SageSlot::empty()})
            .seed(7);  // remainder 0: no draws before the reveal
        EXPECT_TRUE(test::readSage(ctx, b.build(), options));
        return ctx.summary.Players[0];
    }
};

TEST_F(SageSlotsTest, HumanFieldsAndRangeCodes) {
    struct Case {
        SageMagic magic;
        const char* colour;
        const char* faction;
        const char* team;
        int wantColour, wantFaction, wantTeam;
    };
    // In Generals, colours 0 to 12 are kept, while 13 and -2 turn random and are revealed as 7.
    // Factions 13, 14 and -2 are kept, while 0, 1 and -3 come out as 14. Teams -1 to 4 are kept,
    // and 7 or -2 become 4. Only the low byte counts, so 258 = 256 + 2 gives 2. In Cnc3, faction 1
    // means random, 2 means observer, and 0 becomes 14.
    const Case cases[] = {
        {SageMagic::Generals, "3", "5", "2", 3, 5, 2},
        {SageMagic::Generals, "12", "13", "3", 12, 13, 3},
        // An out-of-range colour becomes random (-1), which the seed then reveals
        // (7 is the generator's first draw for seed 7).
        {SageMagic::Generals, "13", "14", "4", 7, 14, 4},
        {SageMagic::Generals, "-2", "-3", "-2", 7, 14, 4},
        {SageMagic::Generals, "0", "0", "-1", 0, 14, -1},
        {SageMagic::Generals, "0", "1", "7", 0, 14, 4},
        {SageMagic::Generals, "0", "-2", "0", 0, -2, 0},
        {SageMagic::Generals, "258", "259", "257", 2, 3, 1},  // low byte of the number
        {SageMagic::Cnc3, "1", "7", "1", 1, 7, 1},
        {SageMagic::Cnc3, "1", "1", "1", 1, -1, 1},  // random, revealed below
        {SageMagic::Cnc3, "1", "2", "1", 1, -2, 1},  // observer
        {SageMagic::Cnc3, "1", "0", "1", 1, 14, 1},
    };
    for (const auto& c : cases) {
        SageSlot s = SageSlot::human("Name", 0, 0, 0);
        s.colour = c.colour;
        s.faction = c.faction;
        s.team = c.team;
        const PlayerSlot& p = readSlot(c.magic, s);
        SCOPED_TRACE(std::string(c.colour) + "/" + c.faction + "/" + c.team);
        EXPECT_EQ(p.Kind, 'H');
        EXPECT_EQ(p.Colour, c.wantColour);
        // A random faction is replaced by whatever the seed reveals, so this case checks only the
        // reveal flag.
        if (c.wantFaction != -1) {
            EXPECT_EQ(p.Faction, c.wantFaction);
        } else {
            EXPECT_TRUE(ctx.RevealedRandom[0]);
        }
        EXPECT_EQ(p.Team, c.wantTeam);
    }
}

TEST_F(SageSlotsTest, IdentityIsTheIpAddressPaddedToEightDigits) {
    // The hex IP is left-padded with zeros to eight digits, and an empty one gives 00000000. A
    // longer IP keeps its first ten digits, so 123456789ABC gives 123456789A.
    const std::pair<const char*, const char*> cases[] = {
        {"A0B0C", "000A0B0C"}, {"C0A80205", "C0A80205"}, {"0", "00000000"},
        {"123456789ABC", "123456789A"}, {"", "00000000"}};
    for (const auto& [ip, uid] : cases) {
        const PlayerSlot& p = readSlot(SageMagic::Generals, SageSlot::human("N", 0, 2, 0, ip));
        EXPECT_EQ(p.Uid, uid) << ip;
        EXPECT_EQ(p.Port, "8088");
    }
}

// Forty characters are cut to 28. A name byte above 0x7F, such as 0xE9, comes out as its two-byte
// UTF-8 form.
TEST_F(SageSlotsTest, NamesAreCutToTwentyEightCharacters) {
    const PlayerSlot& p =
        readSlot(SageMagic::Generals, SageSlot::human(std::string(40, 'n'), 0, 2, 0));
    EXPECT_EQ(p.Name, std::string(28, 'n'));
    const PlayerSlot& q = readSlot(SageMagic::Generals, SageSlot::human("Caf\xe9", 0, 2, 0));
    EXPECT_EQ(q.Name, "Caf\xc3\xa9");
}

TEST_F(SageSlotsTest, ComputersAndEmptySlots) {
    SageReplayBuilder b(SageMagic::Generals);
    // A computer slot's letter becomes its name and its kind becomes 'C'. An empty slot reads as
    // 'X' whatever its letter, and a computer in the last slot is still read.
    b.withSlots({SageSlot::human("A", 0, 2, 0), SageSlot::computer('H', 1, 3, 1),
             SageSlot::empty('O'), SageSlot::computer('E', 2, 4, 0), SageSlot::empty(),
             SageSlot::empty(), SageSlot::empty(), SageSlot::computer('M', 3, 5, 3)});
    ASSERT_TRUE(test::readSage(ctx, b.build()));
    const auto& p = ctx.summary.Players;
    EXPECT_EQ(p[1].Kind, 'C');
    EXPECT_EQ(p[1].Name, "H");
    EXPECT_EQ(p[1].Colour, 1);
    EXPECT_EQ(p[1].Faction, 3);
    EXPECT_EQ(p[1].Team, 1);
    EXPECT_EQ(p[2].Kind, 'X');
    EXPECT_EQ(p[3].Name, "E");
    EXPECT_EQ(p[7].Kind, 'C');
    EXPECT_EQ(p[7].Team, 3);
}

TEST_F(SageSlotsTest, ComputerTeamEndsAtCommaInBfme2AndCnc3) {
    for (SageMagic magic : {SageMagic::Bfme2, SageMagic::Cnc3}) {
        SageReplayBuilder b(magic);
        b.withSlots({SageSlot::human("A", 0, 7, 0), SageSlot::computer('B', 1, 7, 1),
                 SageSlot::computer('B', 2, 8, 9), SageSlot::empty(), SageSlot::empty(),
                 SageSlot::empty(), SageSlot::empty(), SageSlot::empty()});
        ASSERT_TRUE(test::readSage(ctx, b.build()));
        EXPECT_EQ(ctx.summary.Players[1].Team, 1);
        EXPECT_EQ(ctx.summary.Players[2].Team, 9);  // no range check for computers
    }
}

TEST_F(SageSlotsTest, MissingEntriesMakeTheReplayInvalid) {
    SageReplayBuilder b(SageMagic::Generals);
    // The first setup has only three slots. The second has eight, but the first slot stops after
    // its IP. Either one fails the whole read.
    b.rawSetup("M=03maps/x;MC=1;MS=1;SD=1;SC=1;S=HA,0A000001,8088,TT,-1,2,-1,-1,1:X:X:;");
    EXPECT_FALSE(test::readSage(ctx, b.build()));
    b.rawSetup("M=03maps/x;MC=1;MS=1;SD=1;SC=1;S=HA,0A000001:X:X:X:X:X:X:X:;");
    EXPECT_FALSE(test::readSage(ctx, b.build()));
}

TEST_F(SageSlotsTest, Cnc3ObserversCommentatorsAndOnlineIds) {
    SageReplayBuilder b(SageMagic::Cnc3);
    // Faction 2 marks an observer, who keeps kind 'H' but gets no online id. The slot named "post
    // Commentator" reads as kind 'X' with no id. The two ids go to First and Second in order,
    // skipping both.
    b.withSlots({SageSlot::human("Obs", -1, 2, -1), SageSlot::human("First", -1, 7, -1),
             SageSlot::human("post Commentator", -1, 3, -1), SageSlot::human("Second", -1, 8, -1),
             SageSlot::human("Third", -1, 6, -1), SageSlot::empty(), SageSlot::empty(),
             SageSlot::empty()})
        .onlinePlayers({{1001u, u"First"}, {1002u, u"Second"}});
    ASSERT_TRUE(test::readSage(ctx, b.build()));
    const auto& p = ctx.summary.Players;
    EXPECT_EQ(p[0].Faction, -2);
    EXPECT_EQ(p[0].Uid, "");
    EXPECT_EQ(p[0].Kind, 'H');
    EXPECT_EQ(p[1].Uid, "1001");
    EXPECT_EQ(p[2].Kind, 'X');
    EXPECT_EQ(p[2].Uid, "");
    EXPECT_EQ(p[3].Uid, "1002");
    EXPECT_EQ(p[4].Uid, "");  // the list has no third id
}

TEST_F(SageSlotsTest, Cnc3ClanTags) {
    // Plain tags are joined to the name with '|', and tags already wrapped in [] or () are joined
    // directly. The empty tag and "noesc" leave the bare name.
    const std::pair<const char*, const char*> cases[] = {
        {"", "player"},           {"noesc", "player"},      {"AB", "AB|player"},
        {"x1", "x1|player"},      {"[AB]", "[AB]player"},   {"(x)", "(x)player"},
        {"LONGCLANTAG", "LONGCLANTAG|player"},
    };
    for (const auto& [tag, name] : cases) {
        SageSlot s = SageSlot::human("player", -1, 7, -1);
        s.clanTag = tag;
        EXPECT_EQ(readSlot(SageMagic::Cnc3, s).Name, name) << tag;
    }
    // The joined name is cut to 28 characters: "AB|" plus 26 p's makes 29, so one p is lost.
    SageSlot s = SageSlot::human(std::string(26, 'p'), -1, 7, -1);
    s.clanTag = "AB";
    EXPECT_EQ(readSlot(SageMagic::Cnc3, s).Name, "AB|" + std::string(25, 'p'));
}

TEST_F(SageSlotsTest, PlayersAreFiledInTheDatabases) {
    // The fake decides which UIDs count as special or map hacker, and records every filing in
    // added.
    test::FakeDatabases db;
    db.specials = {"0A000002"};
    db.mapHackers = {"0A000002", "0A000003"};
    ctx.databases = &db;
    SageReplayBuilder b(SageMagic::Generals);
    // B's IP "A000002" is padded to 0A000002 before filing, so it matches both lists. The computer
    // in slot 2 is not filed.
    b.withSlots({SageSlot::human("A", 0, 2, 0, "0A000001"), SageSlot::human("B", 1, 2, 0, "A000002"),
             SageSlot::computer('E', 2, 3, 1), SageSlot::human("Zero", 3, 3, 1, "0"),
             SageSlot::empty(), SageSlot::empty(), SageSlot::empty(), SageSlot::empty()});
    ASSERT_TRUE(test::readSage(ctx, b.build()));
    using T = DbType;
    using A = test::FakeDatabases::Added;
    // Entries hold the slot counted from 1, the game, the table, the UID, the name and an optional
    // text. Zero in slot 3 is filed as row 4 with UID 00000000. B gets one entry in each table it
    // matches, and its Special entry carries "-".
    const std::vector<A> expected = {
        {1, kZH, T::Uid, "0A000001", "A", std::nullopt},
        {2, kZH, T::Uid, "0A000002", "B", std::nullopt},
        {2, kZH, T::Special, "0A000002", "B", std::string("-")},
        {2, kZH, T::MapHacker, "0A000002", "B", std::nullopt},
        {4, kZH, T::Uid, "00000000", "Zero", std::nullopt},
    };
    EXPECT_EQ(db.added, expected);
    EXPECT_FALSE(ctx.summary.Players[0].MapHacker);
    EXPECT_TRUE(ctx.summary.Players[1].MapHacker);
    EXPECT_TRUE(ctx.summary.Players[1].Special);
    EXPECT_EQ(ctx.summary.Players[1].MhRow, 42);
}

TEST_F(SageSlotsTest, DatabaseOptions) {
    test::FakeDatabases db;
    db.mapHackers = {"0A000001"};
    ctx.databases = &db;
    SageSlot s = SageSlot::human("A", 0, 2, 0, "0A000001");

    // kNoDatabaseUpdate on its own stops both filing and lookups, so the known map hacker goes
    // unflagged.
    readSlot(SageMagic::Generals, s, kNoDatabaseUpdate);
    EXPECT_TRUE(db.added.empty());
    EXPECT_TRUE(db.lookups.empty());
    EXPECT_FALSE(ctx.summary.Players[0].MapHacker);

    // Adding kFlagsOnly brings back the two lookups and the flag but still files nothing. The
    // lookup list was empty before this read, so the count is exactly this read's.
    EXPECT_TRUE(readSlot(SageMagic::Generals, s, kNoDatabaseUpdate | kFlagsOnly).MapHacker);
    EXPECT_TRUE(db.added.empty());
    EXPECT_EQ(db.lookups.size(), 2u);

    // With the databases marked not loaded, kFlagsOnly makes no lookups and sets no flag.
    db.loaded = false;
    db.lookups.clear();
    EXPECT_FALSE(readSlot(SageMagic::Generals, s, kFlagsOnly).MapHacker);
    EXPECT_TRUE(db.lookups.empty());
    EXPECT_TRUE(db.added.empty());
}

TEST_F(SageSlotsTest, RandomFactionsAndColoursAreRevealedFromTheSeed) {
    // Expected choices worked out by running the generator steps by hand.
    struct Case {
        SageMagic magic;
        bool bfme2ToRotwk;
        std::int32_t seed;
        std::vector<SageSlot> slots;
        std::vector<std::pair<int, int>> factionColour;
        std::vector<bool> revealed;
        bool marker;
    };
    // Each case lists faction and colour per slot and the expected reveal flags. In these cases
    // RevealedRandom is set only where a random faction was revealed. In the Cnc3 case, B's random
    // colour is filled in (3) without setting the flag. RevealMarker is expected only in the Bfme2
    // and BFME cases.
    const Case cases[] = {
        {SageMagic::Generals, false, 21160562,
         {SageSlot::human("A", -1, -1, -1), SageSlot::human("B", 0, 2, -1)},
         {{2, 3}, {2, 0}}, {true, false}, false},
        {SageMagic::Generals, false, 21160562,
         {SageSlot::human("A", -1, -1, -1), SageSlot::human("B", -1, -1, -1),
          SageSlot::computer('H', 2, 3, -1)},
         {{2, 3}, {7, 0}, {3, 2}}, {true, true, false}, false},
        // A negative remainder reveals nothing for the slot, not even its colour.
        {SageMagic::Generals, false, -1,
         {SageSlot::human("A", -1, -1, -1), SageSlot::human("B", 0, 2, -1)},
         {{-1, -1}, {2, 0}}, {false, false}, false},
        {SageMagic::Bfme2, false, 700,
         {SageSlot::human("A", 3, -1, -1), SageSlot::human("B", 4, 5, -1)},
         {{5, 3}, {5, 4}}, {true, false}, true},
        {SageMagic::Bfme2, true, 12345,
         {SageSlot::human("A", 3, -1, -1), SageSlot::human("B", 4, 5, -1)},
         {{7, 3}, {5, 4}}, {true, false}, false},
        {SageMagic::Cnc3, false, -872810282,
         {SageSlot::human("A", -1, 1, -1), SageSlot::human("B", -1, 7, -1)},
         {{-1, -1}, {7, 3}}, {false, false}, false},
        {SageMagic::Bfme, false, 14,
         {SageSlot::human("A", 1, -1, -1), SageSlot::human("B", 2, 5, -1)},
         {{6, 1}, {5, 2}}, {true, false}, true},
    };
    for (const auto& c : cases) {
        SageReplayBuilder b(c.magic);
        std::vector<SageSlot> slots = c.slots;
        while (slots.size() < 8) slots.push_back(SageSlot::empty());
        b.withSlots(slots).seed(c.seed);
        // This version text makes the Bfme2 file read as ROTWK, whose reveal sets no marker.
        if (c.bfme2ToRotwk) b.version(u"2.01");
        ASSERT_TRUE(test::readSage(ctx, b.build())) << c.seed;
        for (std::size_t i = 0; i < c.factionColour.size(); ++i) {
            EXPECT_EQ(ctx.summary.Players[i].Faction, c.factionColour[i].first) << c.seed << " " << i;
            EXPECT_EQ(ctx.summary.Players[i].Colour, c.factionColour[i].second) << c.seed << " " << i;
            EXPECT_EQ(ctx.RevealedRandom[i], c.revealed[i]) << c.seed << " " << i;
        }
        EXPECT_EQ(ctx.RevealMarker, c.marker) << c.seed;
    }
}

TEST_F(SageSlotsTest, BattleForMiddleEarthRevealsOnlyHumanGamesWithAChosenFaction) {
    // Neither file reaches the BFME reveal: the first has a computer, and the second has no human
    // with a chosen faction. In the previous test, seed 14 did reveal slot A when B had faction 5.
    const std::vector<std::vector<SageSlot>> unrevealed = {
        {SageSlot::human("A", 1, -1, -1), SageSlot::human("B", 2, 5, -1),
         SageSlot::computer('E', 3, 6, -1)},
        {SageSlot::human("A", 1, -1, -1), SageSlot::human("B", 2, -1, -1)},
    };
    for (auto slots : unrevealed) {
        while (slots.size() < 8) slots.push_back(SageSlot::empty());
        SageReplayBuilder b(SageMagic::Bfme);
        b.withSlots(slots).seed(14);
        ASSERT_TRUE(test::readSage(ctx, b.build()));
        EXPECT_EQ(ctx.summary.Players[0].Faction, -1);
        EXPECT_FALSE(ctx.RevealedRandom[0]);
    }
}

TEST_F(SageSlotsTest, RandomColoursNeverCollide) {
    // For 200 seeds, the five random colours must fill the gaps left by the fixed 0, 5 and 6. All
    // eight slots then end with distinct colours in 0 to 7, including the observer F.
    for (std::int32_t seed = 0; seed < 200; ++seed) {
        SageReplayBuilder b(SageMagic::Generals);
        b.withSlots({SageSlot::human("A", -1, 2, -1), SageSlot::human("B", -1, 3, -1),
                 SageSlot::human("C", 0, 4, -1), SageSlot::human("D", -1, 5, -1),
                 SageSlot::computer('E', 5, 6, -1), SageSlot::computer('E', -1, 7, -1),
                 SageSlot::human("F", 6, -2, -1), SageSlot::human("G", -1, 2, -1)})
            .seed(seed);
        ASSERT_TRUE(test::readSage(ctx, b.build()));
        std::set<int> seen;
        for (const auto& p : ctx.summary.Players) {
            EXPECT_GE(p.Colour, 0);
            EXPECT_LE(p.Colour, 7);
            EXPECT_TRUE(seen.insert(p.Colour).second) << "seed " << seed;
        }
    }
}

}  // namespace
}  // namespace vx
