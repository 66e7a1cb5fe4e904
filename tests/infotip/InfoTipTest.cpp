/*
 * Tests the replay info tip. It covers the text shown for a replay (game, version, type, map,
 * players split by team, date), the forum page path for each game, the hoverly_* C interface that
 * reads a replay file and keeps the last tipped file in its context, and, when built, the
 * thumbnail tool. replay() builds replays in memory by filling a ReplayRead summary from P
 * records. The corpus and sample tests run over real files from the source tree.
 */
#include "infotip/InfoTip.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "infotip/hoverly.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// One catalogue is shared by every test and built on first use.
const GameCatalogue& catalogue() {
    static const GameCatalogue games;
    return games;
}

// One player as a test gives it: kind, name, faction id and team, copied into a PlayerSlot by
// replay().
struct P {
    char kind;
    const char* name;
    int faction;
    int team;
};

// The defaults give a valid ZH 1.04.0 1v1 replay dated 3/5/2024.
ReplayRead replay(int game, std::initializer_list<P> players, const char* version = "1.04.0",
                  const char* type = "1v1") {
    ReplayRead r;
    r.result = ReadResult::Valid();
    r.summary.Game = static_cast<std::uint8_t>(game);
    r.summary.Version = version;
    r.summary.GameType = type;
    // The map is the game's code plus a folder path; the tip shows only the part after the
    // backslash, in capitals.
    r.summary.Map = catalogue()[game].Code + "\\tournament desert";
    r.summary.Date = "3/5/2024";
    std::size_t i = 0;
    for (const P& p : players) {
        PlayerSlot& s = r.summary.Players[i++];
        s.Kind = p.kind;
        s.Name = p.name;
        s.Faction = static_cast<std::int8_t>(p.faction);
        s.Team = static_cast<std::int8_t>(p.team);
    }
    return r;
}

// Zero Hour faction ids: 2 USA, 3 China, 4 GLA; -2 observer.
TEST(InfoTip, PlayersByTeam) {
    struct Case {
        const char* what;
        ReplayRead r;
        std::string players;
    };
    // Team -1 puts players on opposite sides. An 'X' slot and an observer (-2) are left out, 'C'
    // prints as Computer, {2} is cut from Bob{2} but {x} stays, and an unknown faction prints
    // empty.
    const Case cases[] = {
        {"free for all", replay(kZH, {{'H', "A", 2, -1}, {'H', "B", 4, -1}}), "   A - USA\r\nvs \r\n   B - GLA\r"},
        {"two teams", replay(kZH, {{'H', "C", 2, 1}, {'H', "A", 2, 0}, {'H', "D", 3, 1}, {'H', "B", 4, 0}}),
         "   A - USA\r\n   B - GLA\r\nvs \r\n   D - China\r\n   C - USA\r"},  // the exchange sort is not stable
        {"observer and empty slot", replay(kZH, {{'X', "", 0, 0}, {'H', "O", -2, 3}, {'H', "A", 2, 0}, {'H', "B", 3, 1}}),
         "   A - USA\r\nvs \r\n   B - China\r"},
        // The observer's own team is no side: still one player against another.
        {"observer on another team", replay(kZH, {{'H', "A", 2, -1}, {'H', "O", -2, 2}, {'H', "B", 3, -1}}),
         "   A - USA\r\nvs \r\n   B - China\r"},
        {"names and computers", replay(kZH, {{'H', "Bob{2}", 2, 0}, {'C', "H", 3, 1}, {'H', "Al{x}", 4, 1}}),
         "   Bob - USA\r\nvs \r\n   Computer - China\r\n   Al{x} - GLA\r"},
        {"unknown faction", replay(kZH, {{'H', "A", 40, -1}, {'H', "B", 4, -1}}), "   A - \r\nvs \r\n   B - GLA\r"},
        {"cyrillic", replay(kZH, {{'H', "Борис", 2, -1}, {'H', "Глеб", 3, -1}}),
         "   Борис - USA\r\nvs \r\n   Глеб - China\r"},
        {"nobody", replay(kZH, {}), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(InfoTipPlayers(c.r, catalogue()), c.players) << c.what;
}

TEST(InfoTip, HeaderAndDate) {
    const ReplayRead zh = replay(kZH, {{'H', "A", 2, -1}, {'H', "B", 4, -1}});
    // Here 1.04.0 shows as 1.04, and the dashed line and date follow the players.
    EXPECT_EQ(InfoTipText(zh, catalogue()),
              "ZH (Version 1.04) - 1v1 on TOURNAMENT DESERT\r\n   A - USA\r\nvs \r\n   B - GLA\r"
              "-------------------------\r\nGame Played: 3/5/2024");
    const ReplayRead plain = replay(kZH, {{'H', "A", 2, -1}}, "");
    // An empty version drops the whole (Version ...) part.
    EXPECT_EQ(InfoTipText(plain, catalogue()).substr(0, 34), "ZH - 1v1 on TOURNAMENT DESERT\r\n   ");
    // No dates for Supreme Commander: the tip ends with the last player.
    ReplayRead supcom = replay(kSUPCOM, {{'H', "A", 0, 0}, {'H', "B", 1, 1}}, "1.1.3280");
    EXPECT_EQ(InfoTipText(supcom, catalogue()),
              "SUPCOM (Version 1.1.3280) - 1v1 on TOURNAMENT DESERT\r\n   A - UEF\r\nvs \r\n   B - Aeon");
}

TEST(InfoTip, PostPages) {
    EXPECT_EQ(PostPagePath(kCNC3), "/community/Command_and_Conquer_3_Replays-f1648.html");
    EXPECT_EQ(PostPagePath(kBFME2), "/community/BFME2_Replays-f831.html");
    EXPECT_EQ(PostPagePath(kZH), "/community/Zero_Hour_Replays-f131.html");
    // A game with no forum page gives an empty path.
    EXPECT_EQ(PostPagePath(42), "");
}

TEST(Hoverly, CInterface) {
    EXPECT_EQ(hoverly_api_version(), HOVERLY_API_VERSION);
    hoverly_context* ctx = hoverly_open();
    ASSERT_NE(ctx, nullptr);
    test::TempDir dir;
    const auto good = dir.write("good.rep", test::SageReplayBuilder(test::SageMagic::Generals).build());
    const auto junk = dir.write("junk.rep", "nothing");
    // text starts non-null so the test can see that an error sets it to null.
    char* text = reinterpret_cast<char*>(1);
    EXPECT_EQ(hoverly_tip(ctx, (dir.path() / "missing.rep").c_str(), &text), HOVERLY_ERROR);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(hoverly_tip(ctx, junk.c_str(), &text), HOVERLY_NO_TIP);
    // A folder is no replay: the result is no tip, not an error.
    EXPECT_EQ(hoverly_tip(ctx, dir.path().c_str(), &text), HOVERLY_NO_TIP);  // a folder
    EXPECT_EQ(hoverly_tip(nullptr, good.c_str(), &text), HOVERLY_ERROR);
    EXPECT_EQ(hoverly_tip(ctx, nullptr, &text), HOVERLY_ERROR);
    // No tip has succeeded yet, so the last tip file is empty.
    EXPECT_STREQ(hoverly_last_tip_file(ctx), "");
    char* url = nullptr;
    // A null file means the last tipped file, and before any tip there is none.
    EXPECT_EQ(hoverly_post_page(ctx, nullptr, "https://site", &url), HOVERLY_NO_TIP);  // no tip yet
    ASSERT_EQ(hoverly_tip(ctx, good.c_str(), &text), HOVERLY_TIP);
    EXPECT_EQ(std::string(text).substr(0, 3), "ZH ");
    hoverly_free(text);
    EXPECT_STREQ(hoverly_last_tip_file(ctx), good.c_str());
    // A failing tip leaves the last tip file as it was.
    EXPECT_EQ(hoverly_tip(ctx, junk.c_str(), &text), HOVERLY_NO_TIP);
    // A trailing slash on the site does not double the slash.
    ASSERT_EQ(hoverly_post_page(ctx, nullptr, "https://site/", &url), HOVERLY_TIP);
    EXPECT_STREQ(url, "https://site/community/Zero_Hour_Replays-f131.html");
    hoverly_free(url);
    EXPECT_EQ(hoverly_post_page(ctx, junk.c_str(), "https://site", &url), HOVERLY_NO_TIP);
    // An empty site is an error, not a no-tip.
    EXPECT_EQ(hoverly_post_page(ctx, good.c_str(), "", &url), HOVERLY_ERROR);
    hoverly_close(ctx);
}

// Every real replay gets a tip (or, when it is no replay the program reads,
// a clean "no tip").
TEST(Hoverly, EveryRealReplay) {
    const fs::path corpus(VX_CORPUS_DIR);
    std::error_code ec;
    // The test is skipped when no corpus folder exists.
    if (!fs::is_directory(corpus, ec)) GTEST_SKIP();
    hoverly_context* ctx = hoverly_open();
    int tips = 0;
    for (const auto& e : fs::recursive_directory_iterator(corpus, ec)) {
        // Markdown notes in the corpus are not replays and are skipped.
        if (!e.is_regular_file() || e.path().extension() == ".md") continue;
        char* text = nullptr;
        const int r = hoverly_tip(ctx, e.path().c_str(), &text);
        // A file may give no tip, but never an error.
        EXPECT_NE(r, HOVERLY_ERROR) << e.path();
        if (r == HOVERLY_TIP) {
            ++tips;
            EXPECT_NE(std::string(text).find(" on "), std::string::npos) << e.path();
        }
        hoverly_free(text);
    }
    hoverly_close(ctx);
    EXPECT_GT(tips, 20);
}

#ifdef VX_HOVERLY_TIP
// The thumbnailer writes a PNG of the size asked for each sample replay.
TEST(HoverlyTip, ThumbnailsOfTheSamples) {
    const fs::path samples = fs::path(VX_SOURCE_DIR) / "data" / "samples";
    test::TempDir out;
    int drawn = 0;
    for (const auto& e : fs::directory_iterator(samples)) {
        for (int size : {128, 256}) {
            const fs::path png = out.path() / (e.path().stem().string() + std::to_string(size) + ".png");
            // Paths are wrapped in single quotes for the shell, and stderr is discarded.
            const std::string command = std::string("'") + VX_HOVERLY_TIP + "' --thumbnail " + std::to_string(size) +
                                        " '" + e.path().string() + "' '" + png.string() + "' 2>/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << e.path();
            std::ifstream in(png, std::ios::binary);
            unsigned char head[24] = {};
            in.read(reinterpret_cast<char*>(head), sizeof head);
            // The PNG signature spells PNG in bytes 1 to 3, and the IHDR chunk holds width and
            // height as big-endian 32-bit numbers at bytes 16 and 20.
            ASSERT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG") << png;
            const auto be32 = [&](int at) {
                return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
            };
            EXPECT_EQ(be32(16), size);
            EXPECT_EQ(be32(20), size);
            ++drawn;
        }
    }
    // At two sizes each, 16 pictures means at least eight samples were drawn.
    EXPECT_GE(drawn, 16);
    // Not a replay: no picture, exit 1.
    const auto junk = out.write("junk.rep", "nothing");
    const std::string command = std::string("'") + VX_HOVERLY_TIP + "' --thumbnail 64 '" + junk.string() + "' '" +
                                (out.path() / "junk.png").string() + "' 2>/dev/null";
    // WEXITSTATUS takes the tool's exit code, 1, from system's result, and no picture is written.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    EXPECT_FALSE(fs::exists(out.path() / "junk.png"));
}
#endif

}  // namespace
}  // namespace vx
