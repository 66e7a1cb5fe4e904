/*
 * Runs the replay readers over real replay files taken from the folder named by VX_CORPUS, or from
 * the compiled-in VX_CORPUS_DIR, and skips each test whose files are absent. corpusFiles collects
 * one game's files by its catalogue extension, and the parameterised suites read every file
 * through ReadReplay with a fresh test::ReadingContext, checking that the summary's fields stay
 * within sane ranges. CorpusFacts and the first ForgedAlliance test instead pin exact values for
 * named files. The long-header test builds its inputs with test::ForgedAllianceBuilder in a
 * test::TempDir, so it runs even without a corpus.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/Text.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "support/ForgedAllianceBuilder.h"
#include "support/ReadingContext.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The environment variable, when set, takes precedence over the compiled-in default, so the same
// test binary can be pointed at another corpus.
fs::path corpusDir() {
    if (const char* env = std::getenv("VX_CORPUS")) return env;
    return VX_CORPUS_DIR;
}

// Real replays written by the games, one folder per game code.
std::vector<fs::path> corpusFiles(const std::string& code) {
    std::vector<fs::path> files;
    // Files sit in a subfolder named by the game code, e.g. "<corpus>/CNC3".
    const fs::path dir = corpusDir() / code;
    std::error_code ec;
    // A missing folder gives an empty list, which each suite turns into GTEST_SKIP rather than a
    // failure; the error_code overload keeps is_directory from throwing.
    if (!fs::is_directory(dir, ec)) return files;
    const GameCatalogue games;
    // The extension comes from the catalogue, so a code unknown to indexOfCode would index the
    // catalogue with whatever that call returns; every code passed here is one of the catalogue's.
    const std::string extension = games[games.indexOfCode(code)].Extension;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        // Only files the game itself writes; other games of the family (Forged
        // Alliance's ".scfareplay") are not read as this one.
        if (e.is_regular_file() && text::iequals(e.path().extension().string(), extension)) {
            files.push_back(e.path());
        }
    }
    // Directory iteration order is unspecified, so sorting keeps the order of files, and of
    // failures reported under SCOPED_TRACE, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

class CorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusTest, EveryReplayIsReadAsItsGameWithSanePlayers) {
    const std::string code = GetParam();
    const auto files = corpusFiles(code);
    if (files.empty()) GTEST_SKIP() << "no real " << code << " replays in " << corpusDir();
    const GameCatalogue games;
    const int index = games.indexOfCode(code);
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        test::ReadingContext ctx(games);
        // ASSERT ends the whole test at the first file that cannot be read, since every later
        // check reads ctx.summary.
        ASSERT_TRUE(ctx.keep(ReadReplay(ctx, file.string(), kBuildGameType | kNoDatabaseUpdate)).valid());
        const ReplaySummary& rec = ctx.summary;
        const GameClass& game = games[index];
        EXPECT_EQ(rec.Game, index);
        // The map is prefixed by the game code and a backslash, e.g. "ZH\tournament island",
        // except for kCCG, whose maps carry the "ZH\" prefix.
        EXPECT_TRUE(rec.Map.rfind((index == kCCG ? std::string("ZH") : game.Code) + "\\", 0) == 0)
            << rec.Map;
        // Requires a non-empty name after the prefix: for "ZH", size must exceed 3; for kCCG,
        // whose code has 3 letters, the map must exceed 4 characters, i.e. at least two after
        // "ZH\".
        EXPECT_GT(rec.Map.size(), game.Code.size() + 1);
        EXPECT_FALSE(rec.Version.empty());
        // Only the shape is checked: exactly two slashes, as in month/day/year.
        EXPECT_EQ(std::count(rec.Date.begin(), rec.Date.end(), '/'), 2) << rec.Date;
        EXPECT_GE(rec.Length, 0);
        int players = 0;
        for (std::size_t i = 0; i < rec.Players.size(); ++i) {
            const PlayerSlot& p = rec.Players[i];
            // 'X' marks an unused slot or a non-playing one such as a commentator; only 'H'
            // (human) and 'C' (computer) slots are counted and checked.
            if (p.Kind == 'X') continue;
            ASSERT_TRUE(p.Kind == 'H' || p.Kind == 'C');
            ++players;
            EXPECT_FALSE(p.Name.empty());
            EXPECT_TRUE(text::isValidUtf8(p.Name));
            // -1 is the random colour: with the catalogue's colour base of 1 it maps to the
            // "Random" entry.
            EXPECT_GE(p.Colour, -1);
            EXPECT_LE(p.Colour, 12);
            EXPECT_GE(p.Team, -1);
            EXPECT_LE(p.Team, 4);
            // Random choices are revealed; mods may use factions the game lacks,
            // which show as unknown (14 marks a value outside the valid range).
            EXPECT_GE(p.Faction, -2);
            EXPECT_LE(p.Faction, 14);
            // -1 is Random (with faction base 2 it lands on "Random"); a slot still showing Random
            // cannot have had its random choice revealed.
            if (p.Faction == -1) {
                EXPECT_FALSE(ctx.RevealedRandom[i]);
            }
            // CNC3 ids are not eight characters; the commentator file below holds nine-digit ones.
            if (p.Kind == 'H' && index != kCNC3) {
                EXPECT_EQ(p.Uid.size(), 8u) << p.Uid;
            }
        }
        EXPECT_GE(players, 1);
    }
}

// Each string must be a catalogue code, since corpusFiles and the test look the game up by it.
INSTANTIATE_TEST_SUITE_P(Games, CorpusTest,
                         ::testing::Values("ZH", "CCG", "CNC3", "BFME", "BFME2", "ROTWK"));

// Every real replay of the other games, read with the generic checks that
// suit readers without dates or versions.
class OtherCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(OtherCorpusTest, EveryReplayIsReadAsItsGame) {
    const std::string code = GetParam();
    const auto files = corpusFiles(code);
    if (files.empty()) GTEST_SKIP() << "no real " << code << " replays in " << corpusDir();
    const GameCatalogue games;
    const int index = games.indexOfCode(code);
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        test::ReadingContext ctx(games);
        ASSERT_TRUE(ctx.keep(ReadReplay(ctx, file.string(), kBuildGameType | kNoDatabaseUpdate)).valid());
        EXPECT_EQ(ctx.summary.Game, index);
        // rfind from position 0 returns 0 only when the map starts with "<code>\".
        EXPECT_EQ(ctx.summary.Map.rfind(games[index].Code + "\\", 0), 0u) << ctx.summary.Map;
        int players = 0;
        for (const PlayerSlot& p : ctx.summary.Players) {
            if (p.Kind == 'X') continue;
            ++players;
            EXPECT_TRUE(text::isValidUtf8(p.Name));
        }
        EXPECT_GE(players, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, OtherCorpusTest,
                         ::testing::Values("SUPCOM", "ROL", "CoH", "DoW"));

// Forged Alliance replays are read as Supreme Commander replays, slot for
// army, as their headers hold them (checked by hand against the files).
TEST(ForgedAlliance, ReplaysAreReadAsSupremeCommanderReplays) {
    const fs::path dir = corpusDir() / "SUPCOM";
    const fs::path duel = dir / "FA_forgedalliance_8805603_1v1.scfareplay";
    const fs::path six = dir / "FA_forgedalliance_8468507_6p.scfareplay";
    std::error_code ec;
    // Both named files must be present; either missing skips the test rather than failing it.
    if (!fs::exists(duel, ec) || !fs::exists(six, ec)) GTEST_SKIP();
    const GameCatalogue games;
    test::ReadingContext ctx(games);
    const ReplayRead one = ctx.keep(ReadReplay(ctx, duel.string(), kBuildGameType));
    ASSERT_TRUE(one.valid()) << one.result.describe();
    EXPECT_EQ(one.summary.Game, kSUPCOM);
    EXPECT_EQ(one.summary.Map, "SUPCOM\\Roanoke Abyss");
    EXPECT_EQ(one.summary.Version, "1.50.3701");
    EXPECT_EQ(one.summary.GameType, "1v1");
    EXPECT_EQ(one.summary.Players[0].Name, "Mr_Panda");
    EXPECT_EQ(one.summary.Players[0].Uid, "188382");
    EXPECT_EQ(one.summary.Players[1].Name, "coca");
    EXPECT_EQ(games[kSUPCOM].factionName(one.summary.Players[1].Faction), "Cybran");
    // Slot 2 of the duel is 'X', so slots past the two armies are left empty.
    EXPECT_EQ(one.summary.Players[2].Kind, 'X');
    const ReplayRead many = ctx.keep(ReadReplay(ctx, six.string(), kBuildGameType));
    ASSERT_TRUE(many.valid()) << many.result.describe();
    EXPECT_EQ(many.summary.Players[0].Name, "JollyJunkie");
    EXPECT_EQ(many.summary.Players[5].Name, "dragonite");
    EXPECT_EQ(many.summary.Players[6].Kind, 'C');
    EXPECT_EQ(many.summary.GameType, "1v6");
}

TEST(ForgedAlliance, LongHeadersAndBrokenOnes) {
    test::TempDir dir;
    const GameCatalogue games;
    test::ReadingContext ctx(games);
    // A header far past the first read is read whole.
    const fs::path big = dir.write("big.scfareplay", test::ForgedAllianceBuilder().modsOfSize(300000).build());
    const ReplayRead read = ctx.keep(ReadReplay(ctx, big.string(), kBuildGameType));
    ASSERT_TRUE(read.valid()) << read.result.describe();
    EXPECT_EQ(read.summary.Map, "SUPCOM\\Seton's Clutch");
    EXPECT_EQ(read.summary.Players[1].Name, "Bravo");
    // A header cut short, a wrong start, a damaged army table: not a replay.
    const std::string whole = test::ForgedAllianceBuilder().build();
    // Four broken inputs: the header cut at 120 bytes, the first 22 bytes replaced by a different
    // start, an empty file, and an army table replaced with two raw bytes.
    for (const std::string& bytes :
         {whole.substr(0, 120), std::string("Supreme Commander v1.4") + whole.substr(22), std::string(),
          test::ForgedAllianceBuilder().rawArmyTable(0, std::string("\x04\x09", 2)).build()}) {
        const fs::path file = dir.write("bad.scfareplay", bytes);
        // Flags 0 here: only the status matters, and every case must be rejected as NotAReplay
        // rather than read partly.
        EXPECT_EQ(ReadReplay(ctx, file.string(), 0).result.status, ReadStatus::NotAReplay);
    }
}

// A few files checked field by field against what their headers hold.
class CorpusFacts : public ::testing::Test {
protected:
    GameCatalogue games;
    // Declared after games, and members are initialised in declaration order, so ctx is built with
    // an already constructed catalogue.
    test::ReadingContext ctx{games};

    // Reads one corpus file; false (and the test skips) when it is absent.
    bool read(const std::string& relative) {
        const fs::path file = corpusDir() / relative;
        // An absent file returns false so the caller can skip; EXPECT rather than ASSERT lets a
        // failed read still report the field checks that follow.
        if (!fs::exists(file)) return false;
        EXPECT_TRUE(ctx.keep(ReadReplay(ctx, file.string(), kBuildGameType | kNoDatabaseUpdate)).valid());
        return true;
    }
};

TEST_F(CorpusFacts, ZeroHourTwoVersusTwo) {
    if (!read("ZH/tsh_2v2_nic_bomd2mas.rep")) GTEST_SKIP();
    const ReplaySummary& rec = ctx.summary;
    EXPECT_EQ(rec.Date, "4/27/2025");
    EXPECT_EQ(rec.Time, "2:41");
    EXPECT_EQ(rec.Version, "Version 1.04");
    EXPECT_EQ(rec.BuildDate, "Mar 10 2005 13:47:03");
    EXPECT_EQ(rec.ExeId, "F3E3AAFE");
    EXPECT_EQ(rec.Map, "ZH\\tournament island");
    EXPECT_EQ(rec.SettingsText, "Starting Cash: $20000");
    EXPECT_EQ(rec.Seed, 21160562);
    EXPECT_EQ(rec.GameType, "2v2");
    EXPECT_EQ(rec.RecorderSlot, 0);
    EXPECT_EQ(rec.Players[0].Name, "Nic");
    EXPECT_EQ(rec.Players[0].Uid, "25410000");
    EXPECT_EQ(rec.Players[1].Name, "|BOMD|2MA.S^");
    EXPECT_EQ(rec.Players[2].Kind, 'C');
    EXPECT_EQ(rec.Players[2].Name, "H");
    // Both human slots in this file had random choices that the reader reveals.
    EXPECT_TRUE(ctx.RevealedRandom[0]);
    EXPECT_TRUE(ctx.RevealedRandom[1]);
}

TEST_F(CorpusFacts, Cnc3WithObserversAndCommentator) {
    if (!read("CNC3/tw19_replay13_gamereplays.cnc3replay")) GTEST_SKIP();
    const ReplaySummary& rec = ctx.summary;
    EXPECT_EQ(rec.MapTitle, "Riverside Rumble");
    EXPECT_EQ(rec.Map, "CNC3\\map_mp_2_simon");
    EXPECT_EQ(rec.Date, "2/19/2014");
    EXPECT_EQ(rec.Time, "23:38");
    EXPECT_EQ(rec.Version, "1.9.2801.21826");
    EXPECT_EQ(rec.FileName, "Last Replay");
    EXPECT_EQ(rec.Length, 473);
    EXPECT_EQ(rec.SettingsText, "Starting Cash: $10000");
    EXPECT_EQ(rec.Players[0].Uid, "419226412");
    EXPECT_EQ(rec.Players[1].Uid, "410958777");
    EXPECT_EQ(rec.Players[2].Kind, 'X');  // the commentator
    EXPECT_EQ(rec.GameType, "1v1");
}

TEST_F(CorpusFacts, RiseOfTheWitchKingWithAShortMapName) {
    if (!read("ROTWK/pysage_2v3_vs_brutalai.BfME2Replay")) GTEST_SKIP();
    const ReplaySummary& rec = ctx.summary;
    EXPECT_EQ(rec.Game, kROTWK);
    EXPECT_EQ(rec.Map, "ROTWK\\khand");
    EXPECT_EQ(rec.FileName, "2v3");
    EXPECT_EQ(rec.Date, "10/31/2025");
    EXPECT_EQ(rec.Time, "16:36");
    EXPECT_EQ(rec.SettingsText, "Starting Cash: $2000");
    EXPECT_EQ(rec.GameType, "3v3");
    // This reader leaves ExeId empty, unlike the ZH reader, which fills it.
    EXPECT_EQ(rec.ExeId, "");
}

}  // namespace
}  // namespace vx
