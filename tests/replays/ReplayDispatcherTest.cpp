#include "replays/ReplayDispatcher.h"

#include <gtest/gtest.h>

#include "core/Text.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "support/FakeHooks.h"
#include "support/OtherReplayBuilders.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

using test::SageMagic;
using test::SageReplayBuilder;

class ReplayDispatcherTest : public ::testing::Test {
protected:
    GameCatalogue games;
    ReplayContext ctx{games};
    test::TempDir dir;
    test::FakeView view;
    std::string zh = SageReplayBuilder(SageMagic::Generals).build();
};

TEST_F(ReplayDispatcherTest, ExtensionChoosesTheReaderWhateverItsCase) {
    struct Case {
        const char* name;
        bool invalid;
    };
    // The content of a Zero Hour replay: only the SAGE reader accepts it.
    const Case cases[] = {
        {"a.rep", false},  {"b.REP", false},       {"noextension", false},
        {"c.bfme2replay", false}, {"dir.x/plain", false},
        {"d.rec", true},   {"e.SupremeCommanderReplay", true}, {"f.supremecommanderreplay", true},
    };
    for (const auto& c : cases) {
        const auto path = dir.write(c.name, zh);
        EXPECT_EQ(ReadReplay(ctx, path.string(), false, 0), c.invalid) << c.name;
    }
}

TEST_F(ReplayDispatcherTest, EachFormatReachesItsReader) {
    struct Case {
        const char* name;
        std::string bytes;
        int game;
    };
    const Case cases[] = {
        {"a.SupremeCommanderReplay", test::SupComReplayBuilder().build(), kSUPCOM},
        {"b.rec", test::RolReplayBuilder().build(), kROL},
        {"c.rec", test::RelicReplayBuilder(false).build(), kCoH},
        {"d.REC", test::RelicReplayBuilder(true).build(), kDoW},
        {"e.CNC3Replay", SageReplayBuilder(SageMagic::Cnc3).build(), kCNC3},
    };
    for (const auto& c : cases) {
        const auto path = dir.write(c.name, c.bytes);
        ASSERT_FALSE(ReadReplay(ctx, path.string(), false, kBuildGameType)) << c.name;
        EXPECT_EQ(ctx.summary.Game, c.game) << c.name;
        EXPECT_FALSE(ctx.summary.GameType.empty()) << c.name;
    }
    // A Supreme Commander replay under a SAGE extension is not a SAGE replay.
    EXPECT_TRUE(ReadReplay(ctx, dir.write("f.rep", test::SupComReplayBuilder().build()).string(),
                           false, 0));
}

TEST_F(ReplayDispatcherTest, RecFilesTryTheReaderThatLastSucceededFirst) {
    const auto rol = dir.write("rol.rec", test::RolReplayBuilder().build()).string();
    const auto coh = dir.write("coh.rec", test::RelicReplayBuilder(false).build()).string();
    const auto junk = dir.write("junk.rec", "neither").string();
    // Valid for both readers: "COH" at position 5 of a Rise of Legends header.
    const auto both = dir.write("both.rec", "<?x COH?>\r\n" + test::RolReplayBuilder().build().substr(
                                                 test::RolReplayBuilder().build().find("<ROOT>"))).string();

    EXPECT_EQ(ctx.RecPreference, 0);
    ASSERT_FALSE(ReadReplay(ctx, both, false, 0));
    EXPECT_EQ(ctx.summary.Game, kROL);
    ASSERT_FALSE(ReadReplay(ctx, rol, false, 0));
    EXPECT_EQ(ctx.RecPreference, 0);
    ASSERT_FALSE(ReadReplay(ctx, coh, false, 0));
    EXPECT_EQ(ctx.RecPreference, 1);
    ASSERT_FALSE(ReadReplay(ctx, both, false, 0));
    EXPECT_EQ(ctx.summary.Game, kCoH);  // the Relic reader went first
    EXPECT_TRUE(ReadReplay(ctx, junk, false, 0));
    EXPECT_EQ(ctx.RecPreference, 1);
    ASSERT_FALSE(ReadReplay(ctx, rol, false, 0));
    EXPECT_EQ(ctx.RecPreference, 0);
    EXPECT_EQ(ctx.summary.Game, kROL);
}

TEST_F(ReplayDispatcherTest, MissingFileIsNotInvalidAndReadsNothing) {
    ctx.summary.Map = "kept";
    ctx.view = &view;
    EXPECT_FALSE(ReadReplay(ctx, (dir.path() / "missing.rep").string(), true, 0));
    EXPECT_EQ(ctx.summary.Map, "kept");
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(ReplayDispatcherTest, FileNameIsThePartAfterTheLastSlash) {
    const auto path = dir.write("sub dir/my game.rep", zh);
    ASSERT_FALSE(ReadReplay(ctx, path.string(), false, 0));
    EXPECT_EQ(ctx.summary.FileName, "my game.rep");
    EXPECT_EQ(ReplayFileName("a\\b:c.rep"), "a\\b:c.rep");
    EXPECT_EQ(ReplayExtension("/x.y/z"), "");
    EXPECT_EQ(ReplayExtension("/x/z.CNC3Replay"), ".cnc3replay");
}

TEST_F(ReplayDispatcherTest, ShowHandsTheResultToTheView) {
    ctx.view = &view;
    ctx.idleTimer = &view;
    const auto good = dir.write("good.rep", zh);
    const auto bad = dir.write("bad.rep", "not a replay at all");
    EXPECT_FALSE(ReadReplay(ctx, good.string(), true, 0));
    EXPECT_TRUE(ReadReplay(ctx, bad.string(), true, 0));
    EXPECT_TRUE(ReadReplay(ctx, bad.string(), false, 0));
    const std::vector<std::string> expected = {
        "idle", "show " + good.string(), "idle", "clear", "status Invaild Replay file!", "idle"};
    EXPECT_EQ(view.calls, expected);
}

TEST_F(ReplayDispatcherTest, BuildGameTypeOption) {
    const auto path = dir.write("a.rep", zh);
    ctx.summary.GameType = "old";
    ASSERT_FALSE(ReadReplay(ctx, path.string(), false, 0));
    EXPECT_EQ(ctx.summary.GameType, "old");
    ASSERT_FALSE(ReadReplay(ctx, path.string(), false, kBuildGameType));
    EXPECT_EQ(ctx.summary.GameType, "1v1");
}

TEST_F(ReplayDispatcherTest, RatingMarkerIsReadWithTheHead) {
    const auto path = dir.write("rated.rep", SageReplayBuilder(SageMagic::Generals).rating("R07").build());
    ASSERT_FALSE(ReadReplay(ctx, path.string(), false, 0));
    EXPECT_EQ(ctx.summary.Rating, 7);
}

TEST_F(ReplayDispatcherTest, WidePathNamesTheFileAndSkipsTheRating) {
    const auto path = dir.write("wide \xd0\x91.rep", SageReplayBuilder(SageMagic::Generals).rating("R07").build());
    ctx.summary.Rating = 3;
    ASSERT_FALSE(ReadReplay(ctx, "", false, 0, text::toUtf16(path.string())));
    EXPECT_EQ(ctx.summary.Rating, 3);
    EXPECT_EQ(ctx.summary.FileName, "wide \xd0\x91.rep");
    EXPECT_EQ(ctx.summary.Game, kZH);
}

TEST_F(ReplayDispatcherTest, FoldersAndUnreadableFilesAreInvalid) {
    std::filesystem::create_directories(dir.path() / "folder.rep");
    EXPECT_TRUE(ReadReplay(ctx, (dir.path() / "folder.rep").string(), false, 0));
    EXPECT_TRUE(ReadReplay(ctx, dir.write("empty.rep", "").string(), false, 0));
}

}  // namespace
}  // namespace vx
