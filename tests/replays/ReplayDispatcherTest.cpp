/*
 * Tests ReadReplay, which chooses a reader from the file's lower-cased extension and returns a
 * ReplayRead with a status, a reason, an optional offset and a summary. For .rec files it records
 * in the shared ReplayContext which reader last succeeded. The fixture holds a catalogue, a
 * context over it, a temporary folder and one SAGE replay built once. The cases cover extension
 * routing, every format, state left over between reads, missing and non-regular files, name
 * helpers, options and UTF-16 paths.
 */
#include "replays/ReplayDispatcher.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Bytes that the SAGE reader accepts, reused by every test that needs any valid .rep file.
    std::string zh = SageReplayBuilder(SageMagic::Generals).build();
};

TEST_F(ReplayDispatcherTest, ExtensionChoosesTheReaderWhateverItsCase) {
    struct Case {
        const char* name;
        bool valid;
    };
    // The content of a Zero Hour replay: only the SAGE reader accepts it.
    const Case cases[] = {
        {"a.rep", true},  {"b.REP", true},       {"noextension", true},
        {"c.bfme2replay", true}, {"dir.x/plain", true},
        {"d.rec", false},   {"e.SupremeCommanderReplay", false}, {"f.supremecommanderreplay", false},
    };
    // The same bytes are written under each name. The .rep extension in any case, .bfme2replay and
    // no extension all reach the SAGE reader. The .rec and replay extensions of kSUPCOM send the
    // file to readers that reject it. "dir.x/plain" shows that a dot in a folder does not count as
    // an extension.
    for (const auto& c : cases) {
        const auto path = dir.write(c.name, zh);
        EXPECT_EQ(ReadReplay(ctx, path.string(), 0).valid(), c.valid) << c.name;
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
        // kBuildGameType is passed so that every reader must also fill GameType, which is checked
        // below.
        const ReplayRead r = ReadReplay(ctx, path.string(), kBuildGameType);
        ASSERT_TRUE(r.valid()) << c.name;
        EXPECT_EQ(r.result.status, ReadStatus::Valid);
        EXPECT_EQ(r.summary.Game, c.game) << c.name;
        EXPECT_FALSE(r.summary.GameType.empty()) << c.name;
    }
    // A Supreme Commander replay under a SAGE extension is not a SAGE replay.
    const ReplayRead wrong =
        ReadReplay(ctx, dir.write("f.rep", test::SupComReplayBuilder().build()).string(), 0);
    // The reader is chosen by the extension alone, so kSUPCOM content under .rep gets NotAReplay
    // with a reason, not a kSUPCOM summary.
    EXPECT_EQ(wrong.result.status, ReadStatus::NotAReplay);
    EXPECT_FALSE(wrong.result.reason.empty());
}

TEST_F(ReplayDispatcherTest, RecFilesTryTheReaderThatLastSucceededFirst) {
    const auto rol = dir.write("rol.rec", test::RolReplayBuilder().build()).string();
    const auto coh = dir.write("coh.rec", test::RelicReplayBuilder(false).build()).string();
    const auto junk = dir.write("junk.rec", "neither").string();
    // Valid for both readers: "COH" at position 5 of a Rise of Legends header.
    const auto both = dir.write("both.rec", "<?x COH?>\r\n" + test::RolReplayBuilder().build().substr(
                                                 test::RolReplayBuilder().build().find("<ROOT>"))).string();

    // RecPreference 0 tries the kROL reader first, which is why the "both" file reads as kROL.
    // That file carries "COH" at position 5 and a valid kROL body, so both .rec readers accept it.
    EXPECT_EQ(ctx.RecPreference, 0);
    EXPECT_EQ(ReadReplay(ctx, both, 0).summary.Game, kROL);
    ASSERT_TRUE(ReadReplay(ctx, rol, 0).valid());
    EXPECT_EQ(ctx.RecPreference, 0);
    ASSERT_TRUE(ReadReplay(ctx, coh, 0).valid());
    // A success by the Relic reader switches the preference to 1.
    EXPECT_EQ(ctx.RecPreference, 1);
    EXPECT_EQ(ReadReplay(ctx, both, 0).summary.Game, kCoH);  // the Relic reader went first
    // A file that both readers reject leaves the preference as it was.
    EXPECT_EQ(ReadReplay(ctx, junk, 0).result.status, ReadStatus::NotAReplay);
    EXPECT_EQ(ctx.RecPreference, 1);
    const ReplayRead again = ReadReplay(ctx, rol, 0);
    ASSERT_TRUE(again.valid());
    // A success by the kROL reader switches the preference back to 0.
    EXPECT_EQ(ctx.RecPreference, 0);
    EXPECT_EQ(again.summary.Game, kROL);
}

// Whatever was read before, a read gives exactly what reading the file in a
// fresh program gives: no seed, date, player or UID of the earlier replay.
TEST_F(ReplayDispatcherTest, NothingOfAnEarlierReadSurvives) {
    test::SageReplayBuilder zeroHour(SageMagic::Generals);
    zeroHour.zeroHour(true).seed(987654).date({2031, 7, 2, 9, 14, 5}).times(1000, 2400);
    zeroHour.withSlots({test::SageSlot::human("Alpha", 0, 3, 0, "10.0.0.7"),
                        test::SageSlot::human("Beta", 1, 4, 1, "10.0.0.8"),
                        test::SageSlot::human("Gamma", 2, 5, 0, "10.0.0.9"),
                        test::SageSlot::human("Delta", 3, 6, 1, "10.0.0.10")});
    test::RelicReplayBuilder dawnOfWar(true);
    test::SupComArmy cpu;
    cpu.ai = "adaptive";
    cpu.human = false;
    cpu.name = "Cpu";
    const std::string files[][2] = {
        {"zh.rep", zeroHour.build()},
        {"supcom.SupremeCommanderReplay", test::SupComReplayBuilder().armies({cpu}).build()},
        {"cnc3.CNC3Replay", SageReplayBuilder(SageMagic::Cnc3).build()},
        {"dow.rec", dawnOfWar.build()},
        {"broken.rep", "GENREP broken beyond repair"},
        {"rol.rec", test::RolReplayBuilder().build()},
        {"rated.rep", SageReplayBuilder(SageMagic::Generals).rating("R09").build()},
    };
    struct Case {
        int first, second;
    };
    // Index pairs into files. The first file is read with the shared context and the second is
    // then compared with a read in a brand-new context. The pairs mix formats, the broken file and
    // the rated file.
    const Case sequences[] = {{0, 1}, {2, 3}, {4, 5}, {6, 3}, {0, 4}, {3, 0}};
    for (const auto& c : sequences) {
        const auto first = dir.write(files[c.first][0], files[c.first][1]).string();
        const auto second = dir.write(files[c.second][0], files[c.second][1]).string();
        // A new catalogue and context for each case give a baseline with no earlier reads behind
        // it.
        GameCatalogue freshGames;
        ReplayContext fresh(freshGames);
        const ReplayRead alone = ReadReplay(fresh, second, kBuildGameType);

        // The result is thrown away: only the state this read leaves in ctx matters.
        ReadReplay(ctx, first, kBuildGameType);
        const ReplayRead after = ReadReplay(ctx, second, kBuildGameType);
        EXPECT_EQ(after.result.status, alone.result.status) << files[c.first][0] << " then " << files[c.second][0];
        EXPECT_EQ(after.summary, alone.summary) << files[c.first][0] << " then " << files[c.second][0];
        // RevealedRandom and RevealMarker sit outside the summary, so they are compared on their
        // own.
        EXPECT_EQ(after.RevealedRandom, alone.RevealedRandom);
        EXPECT_EQ(after.RevealMarker, alone.RevealMarker);
    }
}

TEST_F(ReplayDispatcherTest, MissingFileIsNeverValid) {
    // A valid read goes first, so the missing file must not inherit its summary; it has to equal a
    // default ReplaySummary.
    ASSERT_TRUE(ReadReplay(ctx, dir.write("good.rep", zh).string(), 0).valid());
    const ReplayRead missing = ReadReplay(ctx, (dir.path() / "missing.rep").string(), 0);
    EXPECT_FALSE(missing.valid());
    EXPECT_EQ(missing.result.status, ReadStatus::Missing);
    EXPECT_EQ(missing.summary, ReplaySummary{});
    // A folder that does not exist also counts as Missing, not Unreadable.
    EXPECT_EQ(ReadReplay(ctx, (dir.path() / "no/such/folder/x.rep").string(), 0).result.status,
              ReadStatus::Missing);
}

TEST_F(ReplayDispatcherTest, FileNameIsThePartAfterTheLastSlash) {
    const auto path = dir.write("sub dir/my game.rep", zh);
    const ReplayRead r = ReadReplay(ctx, path.string(), 0);
    ASSERT_TRUE(r.valid());
    EXPECT_EQ(r.summary.FileName, "my game.rep");
    // ReplayFileName cuts only at '/', keeping backslashes and colons. ReplayExtension ignores a
    // dot that sits in a folder name and returns the extension in lower case.
    EXPECT_EQ(ReplayFileName("a\\b:c.rep"), "a\\b:c.rep");
    EXPECT_EQ(ReplayExtension("/x.y/z"), "");
    EXPECT_EQ(ReplayExtension("/x/z.CNC3Replay"), ".cnc3replay");
}

TEST_F(ReplayDispatcherTest, BuildGameTypeOption) {
    const auto path = dir.write("a.rep", zh);
    EXPECT_EQ(ReadReplay(ctx, path.string(), 0).summary.GameType, "");
    // Without the option GameType stays empty. With it, the default two-slot build gives "1v1".
    EXPECT_EQ(ReadReplay(ctx, path.string(), kBuildGameType).summary.GameType, "1v1");
}

TEST_F(ReplayDispatcherTest, RatingMarkerIsReadWithTheHead) {
    const auto path = dir.write("rated.rep", SageReplayBuilder(SageMagic::Generals).rating("R07").build());
    EXPECT_EQ(ReadReplay(ctx, path.string(), 0).summary.Rating, 7);
}

TEST_F(ReplayDispatcherTest, WidePathNamesTheFileAndSkipsTheRating) {
    const auto path = dir.write("wide \xd0\x91.rep", SageReplayBuilder(SageMagic::Generals).rating("R07").build());
    // The narrow path is empty and the file is named by its UTF-16 form. FileName is still given
    // back in UTF-8. Rating stays 0 because the wide form does not read the marker.
    const ReplayRead r = ReadReplay(ctx, "", 0, text::toUtf16(path.string()));
    ASSERT_TRUE(r.valid());
    EXPECT_EQ(r.summary.Rating, 0);
    EXPECT_EQ(r.summary.FileName, "wide \xd0\x91.rep");
    EXPECT_EQ(r.summary.Game, kZH);
}

// Anything but a regular file is "not a replay" at once: nothing waits for a
// writer that never comes.
TEST_F(ReplayDispatcherTest, OnlyRegularFilesAreRead) {
    // A directory, a FIFO and a symlink to a character device all carry a .rep name. Each must be
    // refused with the "not a replay file" reason, so nothing blocks reading a FIFO or an endless
    // device.
    std::filesystem::create_directories(dir.path() / "folder.rep");
    const auto pipe = dir.path() / "pipe.rep";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto link = dir.path() / "device.rep";
    std::filesystem::create_symlink("/dev/zero", link);
    for (const auto& path : {dir.path() / "folder.rep", pipe, link}) {
        const ReplayRead r = ReadReplay(ctx, path.string(), 0);
        EXPECT_EQ(r.result.status, ReadStatus::NotAReplay) << path;
        EXPECT_NE(r.result.reason.find("not a replay file"), std::string::npos) << r.result.reason;
    }
    // An empty regular file is also NotAReplay, not Missing.
    EXPECT_EQ(ReadReplay(ctx, dir.write("empty.rep", "").string(), 0).result.status,
              ReadStatus::NotAReplay);
}

TEST_F(ReplayDispatcherTest, UnreadableFileSaysSo) {
    // The superuser is not stopped by the permission bits, so the Unreadable status could not be
    // observed.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const auto path = dir.write("locked.rep", zh);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const ReplayRead r = ReadReplay(ctx, path.string(), 0);
    EXPECT_EQ(r.result.status, ReadStatus::Unreadable);
    EXPECT_FALSE(r.result.reason.empty());
}

TEST_F(ReplayDispatcherTest, FormatErrorsCarryTheirOffset) {
    // A Zero Hour head cut off inside its header: the reader knows where.
    const std::string cut = zh.substr(0, 40);
    const ReplayRead r = ReadReplay(ctx, dir.write("cut.rep", cut).string(), 0);
    EXPECT_EQ(r.result.status, ReadStatus::NotAReplay);
    ASSERT_TRUE(r.result.offset.has_value()) << r.result.describe();
    // The offset lies within the 40 bytes that were written. Unknown bytes are rejected at offset
    // 0.
    EXPECT_LE(*r.result.offset, cut.size());
    EXPECT_EQ(ReadReplay(ctx, dir.write("other.rep", "XYZ").string(), 0).result.offset, 0u);
}

}  // namespace
}  // namespace vx
