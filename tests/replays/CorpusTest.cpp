#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/Text.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "support/ReadingContext.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

fs::path corpusDir() {
    if (const char* env = std::getenv("VX_CORPUS")) return env;
    return VX_CORPUS_DIR;
}

// Real replays written by the games, one folder per game code.
std::vector<fs::path> corpusFiles(const std::string& code) {
    std::vector<fs::path> files;
    const fs::path dir = corpusDir() / code;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    const GameCatalogue games;
    const std::string extension = games[games.indexOfCode(code)].Extension;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        // Only files the game itself writes; other games of the family (Forged
        // Alliance's ".scfareplay") are not read as this one.
        if (e.is_regular_file() && text::iequals(e.path().extension().string(), extension)) {
            files.push_back(e.path());
        }
    }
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
        ASSERT_TRUE(ctx.keep(ReadReplay(ctx, file.string(), kBuildGameType | kNoDatabaseUpdate)).valid());
        const ReplaySummary& rec = ctx.summary;
        const GameClass& game = games[index];
        EXPECT_EQ(rec.Game, index);
        EXPECT_TRUE(rec.Map.rfind((index == kCCG ? std::string("ZH") : game.Code) + "\\", 0) == 0)
            << rec.Map;
        EXPECT_GT(rec.Map.size(), game.Code.size() + 1);
        EXPECT_FALSE(rec.Version.empty());
        EXPECT_EQ(std::count(rec.Date.begin(), rec.Date.end(), '/'), 2) << rec.Date;
        EXPECT_GE(rec.Length, 0);
        int players = 0;
        for (std::size_t i = 0; i < rec.Players.size(); ++i) {
            const PlayerSlot& p = rec.Players[i];
            if (p.Kind == 'X') continue;
            ASSERT_TRUE(p.Kind == 'H' || p.Kind == 'C');
            ++players;
            EXPECT_FALSE(p.Name.empty());
            EXPECT_TRUE(text::isValidUtf8(p.Name));
            EXPECT_GE(p.Colour, -1);
            EXPECT_LE(p.Colour, 12);
            EXPECT_GE(p.Team, -1);
            EXPECT_LE(p.Team, 4);
            // Random choices are revealed; mods may use factions the game lacks,
            // which show as unknown (14 marks a value outside the valid range).
            EXPECT_GE(p.Faction, -2);
            EXPECT_LE(p.Faction, 14);
            if (p.Faction == -1) {
                EXPECT_FALSE(ctx.RevealedRandom[i]);
            }
            if (p.Kind == 'H' && index != kCNC3) {
                EXPECT_EQ(p.Uid.size(), 8u) << p.Uid;
            }
        }
        EXPECT_GE(players, 1);
    }
}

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

// Forged Alliance replays are a different game: not read as Supreme Commander.
TEST(ForgedAlliance, ReplaysAreNotSupremeCommanderReplays) {
    const fs::path dir = corpusDir() / "SUPCOM";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) GTEST_SKIP();
    const GameCatalogue games;
    int seen = 0;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".scfareplay") continue;
        test::ReadingContext ctx(games);
        EXPECT_FALSE(ctx.keep(ReadReplay(ctx, e.path().string(), kBuildGameType)).valid()) << e.path();
        ++seen;
    }
    if (seen == 0) GTEST_SKIP();
}

// A few files checked field by field against what their headers hold.
class CorpusFacts : public ::testing::Test {
protected:
    GameCatalogue games;
    test::ReadingContext ctx{games};

    // Reads one corpus file; false (and the test skips) when it is absent.
    bool read(const std::string& relative) {
        const fs::path file = corpusDir() / relative;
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
    EXPECT_EQ(rec.ExeId, "");
}

}  // namespace
}  // namespace vx
