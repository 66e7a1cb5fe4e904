#include "replays/ReplayDispatcher.h"

#include <gtest/gtest.h>

#include "core/Text.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "support/FakeHooks.h"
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
    // Until their readers exist, ".rec" and Supreme Commander files read as invalid.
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
