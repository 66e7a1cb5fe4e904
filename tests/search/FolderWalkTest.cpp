/*
 * Checks the replay folder walk and the search runner that reads the walked files. The walk tests
 * build small trees in a temporary folder and compare the listed paths, made root-relative by
 * relative(), against an expected order: a folder's subfolders come before its own files, names
 * follow FileListLess, and extensions match without regard to case. Links to folders, pipes and
 * other extensions are left out. The state walk is checked against the ordered walk and against
 * stat() for size and inode. The runner tests compare a pooled search with a one-thread search and
 * check that a stop request ends the search with the matches already reported.
 */
#include "search/FolderWalk.h"

#include <algorithm>
#include <cstring>
#include <random>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "replays/GameCatalogue.h"
#include "search/SearchRunner.h"
#include "support/OtherReplayBuilders.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

// Keeps the order of r.files, so comparing the result also checks order; generic_string() gives
// forward slashes, so expectations are plain strings.
std::vector<std::string> relative(const FolderWalkResult& r, const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& f : r.files) out.push_back(f.lexically_relative(root).generic_string());
    return out;
}

TEST(FolderWalk, FileListOrder) {
    // The expected list puts '_' before letters and 'A' before 'a'. Digit runs go by value, so 2
    // comes before 10, and for equal values the leading zero comes first, so replay02 comes before
    // replay2.
    std::vector<std::string> names = {"b.rep", "A.rep", "replay10.rep", "replay2.rep", "a.rep", "replay02.rep", "_x.rep"};
    std::sort(names.begin(), names.end(), FileListLess);
    EXPECT_EQ(names, (std::vector<std::string>{"_x.rep", "A.rep", "a.rep", "b.rep", "replay02.rep", "replay2.rep",
                                               "replay10.rep"}));
}

TEST(FolderWalk, SubfoldersComeBeforeTheFolderSOwnFiles) {
    test::TempDir dir;
    // "a.REP" is expected with the lower-case ".rep" extension; notes.txt and the .bfme2replay
    // file are expected to be skipped.
    for (const char* f : {"z.rep", "a.REP", "b/x.rep", "b/c/y.rep", "B2/w.rep", "notes.txt", "b/skip.bfme2replay"}) {
        dir.write(f, "x");
    }
    // An empty folder and a folder named like a replay add nothing to the list.
    fs::create_directories(dir.path() / "empty");
    fs::create_directories(dir.path() / "folder.rep");  // a folder is no replay
    // Recursive walk: inside b the subfolder c comes before b's own x.rep, and all subfolders come
    // before the root's a.REP and z.rep.
    const FolderWalkResult all = WalkReplayFolder(dir.path(), ".rep", true);
    EXPECT_TRUE(all.error.empty());
    EXPECT_EQ(relative(all, dir.path()),
              (std::vector<std::string>{"b/c/y.rep", "b/x.rep", "B2/w.rep", "a.REP", "z.rep"}));
    // Without recursion only the root's own files are listed, in the same name order.
    const FolderWalkResult top = WalkReplayFolder(dir.path(), ".rep", false);
    EXPECT_EQ(relative(top, dir.path()), (std::vector<std::string>{"a.REP", "z.rep"}));
}

TEST(FolderWalk, LinksToFoldersAreNotFollowedAndOddFilesAreLeftOut) {
    test::TempDir dir;
    dir.write("sub/a.rep", "x");
    // This link points back at the root, so a walk that followed it would never end.
    fs::create_directory_symlink(dir.path(), dir.path() / "sub" / "loop");
    // A file link is listed under its own name; it comes after sub/a.rep because subfolders come
    // first.
    fs::create_symlink(dir.path() / "sub" / "a.rep", dir.path() / "link.rep");
    // A FIFO with a replay extension is not a regular file, and opening it for reading would wait
    // for a writer, so it must be left out.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.rep").c_str(), 0600), 0);
    const FolderWalkResult r = WalkReplayFolder(dir.path(), ".rep", true);
    EXPECT_EQ(relative(r, dir.path()), (std::vector<std::string>{"sub/a.rep", "link.rep"}));
}

TEST(FolderWalk, MissingAndUnreadableFolders) {
    test::TempDir dir;
    // A missing root yields an error text rather than just an empty list.
    EXPECT_FALSE(WalkReplayFolder(dir.path() / "missing", ".rep", true).error.empty());
    // Root is not held back by permission bits, so the locked folder would be read and the
    // expectation would not hold.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    dir.write("locked/a.rep", "x");
    dir.write("b.rep", "x");
    // With no permissions, the locked folder cannot be listed.
    fs::permissions(dir.path() / "locked", fs::perms::none);
    const FolderWalkResult r = WalkReplayFolder(dir.path(), ".rep", true);
    // Permissions are restored right after the walk, so the temporary folder can still be removed
    // afterwards.
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
    EXPECT_EQ(relative(r, dir.path()), std::vector<std::string>{"b.rep"});
    // The unreadable folder gives exactly one warning, and the walk goes on to list b.rep instead
    // of failing.
    EXPECT_EQ(r.warnings.size(), 1u);
}

// The walk with states lists what the ordered walk lists (links to replays
// with their target's state, no folder links, no pipes, no other
// extensions), and says what the walk says of folders it cannot read.
TEST(FolderWalk, TheWalkWithStatesListsWhatTheWalkLists) {
    test::TempDir dir;
    for (const char* f : {"z.rep", "a.REP", "b/x.rep", "b/c/y.rep", "B2/w.rep", "notes.txt", "b/skip.bfme2replay",
                          "deep/er/still/one.BfME2Replay"}) {
        // Each file holds as many bytes as its name has characters, so the sizes checked below are
        // not all zero.
        dir.write(f, std::string(std::strlen(f), 'x'));
    }
    fs::create_directories(dir.path() / "folder.rep");
    // A loop link inside b checks that the state walk does not follow folder links either.
    fs::create_directory_symlink(dir.path(), dir.path() / "b" / "loop");
    // stat() follows this link, so the size and inode checks below show that the state walk
    // reports the target's state.
    fs::create_symlink(dir.path() / "b" / "x.rep", dir.path() / "link.rep");
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.rep").c_str(), 0600), 0);
    const std::vector<std::string> extensions = {".rep", ".bfme2replay"};
    // Both extensions are matched without regard to case, so deep/er/still/one.BfME2Replay is
    // expected too.
    std::vector<std::string> walked = relative(WalkReplayFolder(dir.path(), extensions, true), dir.path());
    // This walk takes no recursion flag; matching the recursive list shows that it descends into
    // subfolders.
    const FolderStatesResult states = WalkReplayFolderStates(dir.path(), extensions);
    EXPECT_TRUE(states.error.empty());
    std::vector<std::string> listed;
    for (const WalkedFile& f : states.files) {
        listed.push_back(f.relative);
        struct stat st {};
        ASSERT_EQ(::stat((dir.path() / f.relative).c_str(), &st), 0);
        EXPECT_EQ(f.size, st.st_size) << f.relative;
        EXPECT_EQ(f.inode, static_cast<std::int64_t>(st.st_ino)) << f.relative;
    }
    // Only the set of files is compared, so both lists are sorted first.
    std::sort(walked.begin(), walked.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, walked);
    // Like the ordered walk, a missing root gives an error.
    EXPECT_FALSE(WalkReplayFolderStates(dir.path() / "missing", extensions).error.empty());
}

// The pooled search hands back exactly what reading one file after another
// finds, in the same order, on folders of mixed replays.
TEST(SearchRunner, PooledReadsEqualOneByOne) {
    // A fixed seed makes the mix of files the same on every run.
    std::mt19937 random(20261214);
    const GameCatalogue games;
    // Each of the four rounds searches with a different single criterion.
    for (int round = 0; round < 4; ++round) {
        test::TempDir dir;
        std::vector<fs::path> files;
        for (int i = 0; i < 60; ++i) {
            // Kind 0 is junk and kind 1 is a replay built with zeroHour(false). Kinds 2 to 4 get
            // two human slots with random names, factions, seed and rating, so each round has
            // candidates.
            const int kind = static_cast<int>(random() % 5);
            std::string bytes;
            if (kind == 0) bytes = "not a replay";
            if (kind == 1) bytes = SageReplayBuilder(SageMagic::Generals).zeroHour(false).build();
            if (kind >= 2) {
                const std::string names[] = {"Alpha", "Beta", "Gamma", "Delta"};
                bytes = SageReplayBuilder(SageMagic::Generals)
                            .withSlots({SageSlot::human(names[random() % 4], 1, static_cast<int>(4 + random() % 3), 0),
                                        SageSlot::human(names[random() % 4], 2, -1, 1)})
                            .seed(static_cast<std::int32_t>(random()))
                            .rating(random() % 2 ? "R0" + std::to_string(random() % 10) : "")
                            .build();
            }
            // Files are spread over three subfolders; their position in files is the index each
            // match reports.
            files.push_back(dir.write("sub" + std::to_string(i % 3) + "/r" + std::to_string(i) + ".rep", bytes));
        }
        // A file that does not exist is added at the end; outcome.read must still equal
        // files.size(), so a failed read is counted but matches nothing.
        files.push_back(dir.path() / "gone.rep");
        SearchCriteria c;
        c.game = kZH;
        if (round == 0) c.namePattern = "*a";
        // round % 2 == 0 is false in round 1, so this round uses the any mode rather than
        // restrict.
        if (round == 1) c.factions = SearchCriteria::Factions{{"GLA", "Random"}, round % 2 == 0};
        if (round == 2) c.rating = SearchCriteria::Rating{4, false};
        if (round == 3) c.uidMask = "????????";
        // Records (index, summary) pairs in the order the callback is called, so equal vectors
        // mean the same matches in the same order.
        auto collect = [&](unsigned threads) {
            std::vector<std::pair<std::size_t, ReplaySummary>> out;
            const auto outcome = SearchRunner(games, c, threads).run(
                files, {}, [&](const SearchMatch& m) { out.emplace_back(m.index, m.read.summary); });
            EXPECT_EQ(outcome.found, out.size());
            EXPECT_EQ(outcome.read, files.size());
            return out;
        };
        const auto plain = collect(1);
        // A non-empty one-thread result keeps the comparisons below from passing trivially.
        EXPECT_FALSE(plain.empty()) << round;
        EXPECT_EQ(collect(4), plain) << round;
        EXPECT_EQ(collect(3), plain) << round;
    }
}

TEST(SearchRunner, StopEndsTheSearchWithWhatWasFound) {
    test::TempDir dir;
    std::vector<fs::path> files;
    // Forty identical default replays.
    for (int i = 0; i < 40; ++i) files.push_back(dir.write("r" + std::to_string(i) + ".rep", SageReplayBuilder(SageMagic::Generals).build()));
    const GameCatalogue games;
    SearchCriteria c;
    c.game = kZH;
    // The all-'?' mask matches every non-empty slot, so every file is a match.
    c.uidMask = "????????";
    for (unsigned threads : {1u, 4u}) {
        std::stop_source stop;
        std::size_t seen = 0;
        const auto outcome = SearchRunner(games, c, threads).run(files, stop.get_token(), [&](const SearchMatch&) {
            // The stop is asked for inside the callback at the fifth match. found must be exactly
            // 5 with four threads too, so no later match is delivered.
            if (++seen == 5) stop.request_stop();
        });
        EXPECT_TRUE(outcome.stopped) << threads;
        EXPECT_EQ(outcome.found, 5u) << threads;
    }
}

}  // namespace
}  // namespace vx
