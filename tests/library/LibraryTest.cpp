// The replay library: the walk-order key, the index's refresh, searches that
// give what a folder search gives, statistics and duplicates.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/FindCommand.h"
#include "cli/LibraryCommand.h"
#include "core/WorkControl.h"
#include "library/Duplicates.h"
#include "library/LibraryQuery.h"
#include "library/LibraryStats.h"
#include "library/ReadCodec.h"
#include "library/ReplayLibrary.h"
#include "library/Sqlite.h"
#include "library/WalkOrderKey.h"
#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "search/FolderWalk.h"
#include "support/ReplayBuilder.h"
#include "library/LibraryFixture.h"
#include "library/LibraryIndexer.h"
#include "support/TempDir.h"

namespace vx {
namespace {

using namespace libtest;

// Every secondary index of the library is in its database.
void expectEveryIndexMade(ReplayLibrary& lib) {
    // The statement is prepared once and reused for each index name: bind the name, step to its
    // single count row, then reset so the next bind and step run it again from the start.
    sqlite::Statement q(lib.database(), "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
    // Only the name of each pair from LibraryIndexes is checked; a count of exactly 1 in
    // sqlite_master means an index of that name exists.
    for (const auto& [name, sql] : LibraryIndexes()) {
        q.bind(1, std::string_view(name));
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.integer(0), 1) << name;
        q.reset();
    }
}

// Each pair is checked against FileListLess first, so a wrong pair in the table fails there before
// the key is judged. For example, "x01.rep" and "x1.rep" tie on the number's value, and the bytes
// break the tie because '0' sorts before '1'. "x1.rep" and "x01a.rep" also tie on value, and then
// '.' sorts before 'a'.
TEST(WalkOrderKey, SortsAsTheFolderWalkLists) {
    // Names as the file list orders them: case-blind, numbers by value, ties by bytes.
    const std::vector<std::pair<std::string, std::string>> less = {
        {"a.rep", "B.rep"},     {"replay2.rep", "replay10.rep"}, {"x01.rep", "x1.rep"},  {"x1.rep", "x01a.rep"},
        {"ab", "abc"},          {"A.rep", "a.rep"},              {"a0.rep", "a:.rep"},   {"a/.rep", "a0.rep"},
        {"9.rep", "10.rep"},    {"z.rep", "\xc3\xa9.rep"},
    };
    // Both WalkOrderKey(a) < WalkOrderKey(b) and WalkOrderKey(b) > WalkOrderKey(a) are checked, so
    // a key that compares oddly in one direction still fails.
    for (const auto& [a, b] : less) {
        ASSERT_TRUE(FileListLess(a, b)) << a << " < " << b;
        EXPECT_LT(WalkOrderKey(a), WalkOrderKey(b)) << a << " < " << b;
        EXPECT_GT(WalkOrderKey(b), WalkOrderKey(a)) << b << " > " << a;
    }
    // Sub-folders come before the level's own files, whatever their names.
    EXPECT_LT(WalkOrderKey("zzz/a.rep"), WalkOrderKey("a.rep"));
    // At the level "a/", the folder "b/" comes before the file "b.rep", even though the two names
    // share the prefix "b".
    EXPECT_LT(WalkOrderKey("a/b/c.rep"), WalkOrderKey("a/b.rep"));

    // Random trees: sorting by the key gives the walk's own order.
    std::mt19937 random(7);
    // The parts mix case, leading zeros, plain numbers, a space and punctuation, so case ties,
    // number ties and byte ties all turn up often.
    const std::vector<std::string> parts = {"a", "B", "a1", "a01", "a10", "a2", "x y", "Z9z", "10", "_", "m-3"};
    for (int round = 0; round < 20; ++round) {
        test::TempDir dir;
        for (int i = 0; i < 30; ++i) {
            std::string rel;
            // Each file sits zero to two folders deep.
            const int depth = static_cast<int>(random() % 3);
            for (int d = 0; d < depth; ++d) rel += parts[random() % parts.size()] + "/";
            // The final name is a part plus a digit from 0 to 2, so the same path can be drawn
            // twice. Folder parts never end in ".rep", so a file never takes a folder's name.
            rel += parts[random() % parts.size()] + std::to_string(random() % 3) + ".rep";
            std::error_code ec;
            // The error_code overload keeps a failed check from throwing; a path already written
            // is skipped, so each file is written once.
            if (fs::exists(dir.path() / rel, ec)) continue;
            test::TempDir::writeTo(dir.path() / rel, "x");
        }
        const FolderWalkResult walk = WalkReplayFolder(dir.path(), ".rep", true);
        std::vector<std::string> walked;
        // The paths are made relative and given '/' separators, so the key sees the same form as
        // the pairs above.
        for (const fs::path& f : walk.files) walked.push_back(f.lexically_relative(dir.path()).generic_string());
        std::vector<std::string> keyed = walked;
        // Sorting a copy by the key alone and getting the walk's list back shows that the key and
        // the walk agree on every pair in the tree.
        std::sort(keyed.begin(), keyed.end(),
                  [](const std::string& a, const std::string& b) { return WalkOrderKey(a) < WalkOrderKey(b); });
        EXPECT_EQ(keyed, walked) << "round " << round;
    }
}

// The test reads a Generals replay with a human and a computer slot and a rating, encodes it,
// decodes it, and compares the fields the codec must keep.
TEST(ReadCodec, KeepsEveryFieldOfARead) {
    test::TempDir dir;
    const fs::path file = dir.write("a.rep", SageReplayBuilder(SageMagic::Generals)
                                                 .withSlots({SageSlot::human("Alpha", 1, -1, 0, "0A000001"),
                                                             SageSlot::computer('H', 2, 3, 1)})
                                                 .rating("R07")
                                                 .build());
    ReplayContext ctx(catalogue());
    const ReplayRead read = ReadReplay(ctx, file.string(), 0);
    ASSERT_TRUE(read.valid());
    // The fields are compared one by one: the summary, RevealedRandom, RevealMarker and the result
    // status.
    const auto back = DecodeRead(EncodeRead(read));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->summary, read.summary);
    EXPECT_EQ(back->RevealedRandom, read.RevealedRandom);
    EXPECT_EQ(back->RevealMarker, read.RevealMarker);
    EXPECT_EQ(back->result.status, read.result.status);
    const std::string bytes = EncodeRead(read);
    // The decoder must refuse four inputs: an empty string, a single byte, the first half of a
    // good encoding, and a good encoding with one extra byte. Refusing the last one means trailing
    // bytes are not ignored.
    for (const std::string& junk : {std::string(), std::string("\x02"), bytes.substr(0, bytes.size() / 2), bytes + "x"}) {
        EXPECT_FALSE(DecodeRead(junk).has_value());
    }
}


TEST_F(LibraryTest, RefreshReadsOnlyWhatChanged) {
    test::TempDir::writeTo(root / "a.rep", match("Alpha", "Beta"));
    test::TempDir::writeTo(root / "sub/b.rep", match("Gamma", "Delta"));
    // junk.rep has the extension but is not a replay, so it is indexed and also counted
    // unreadable. notes.txt does not have the extension and is never counted.
    test::TempDir::writeTo(root / "junk.rep", "not a replay");
    test::TempDir::writeTo(root / "notes.txt", "x");
    auto lib = open();
    // root / "." and root + "/" name the same folder written two ways. The second add returns
    // false, so folders are compared as folders, not as strings.
    ASSERT_TRUE(lib->addFolder(root / "."));
    EXPECT_FALSE(lib->addFolder(root.string() + "/"));  // the same folder
    // Three .rep files are indexed, and one of them (junk.rep) is unreadable.
    EXPECT_EQ(counts(*lib), "3 0 0 1");
    // The first fill makes the indexes at its end.
    expectEveryIndexMade(*lib);
    // Nothing changed: only the file that gave no replay is tried again.
    EXPECT_EQ(counts(*lib), "0 0 0 1");

    // The steps run in order on the same library, so each expectation follows from the ones before
    // it. For example, the rename acts on the b.rep that the previous step touched.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string counts;
    };
    // "touched" changes only the modification time and keeps the bytes, yet it still re-reads one
    // file. A change is therefore detected by the file's time, not by its contents.
    const Step steps[] = {
        {"changed", [&] { test::TempDir::writeTo(root / "a.rep", match("Alpha", "Zed")); }, "0 1 0 1"},
        {"touched",
         [&] {
             const auto t = fs::last_write_time(root / "sub/b.rep");
             fs::last_write_time(root / "sub/b.rep", t + std::chrono::seconds(5));
         },
         "0 1 0 1"},
        {"renamed", [&] { fs::rename(root / "sub/b.rep", root / "sub/c.rep"); }, "1 0 1 1"},
        {"removed", [&] { fs::remove(root / "junk.rep"); }, "0 0 1 0"},
        {"added", [&] { test::TempDir::writeTo(root / "new/d.REP", match("Echo", "Foxtrot")); }, "1 0 0 0"},
    };
    // The rename gives "1 0 1 1": the new name is indexed and the old one removed. junk.rep is
    // tried again until it is deleted, which is when unreadable drops to 0.
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(counts(*lib), s.counts) << s.what;
    }
    // Three files remain: a.rep, sub/c.rep and new/d.REP. The upper-case ".REP" in a new
    // sub-folder was indexed, so the extension match ignores case.
    EXPECT_EQ(lib->fileCount(), 3u);
    LibraryQuery q;
    q.games = {kZH};
    // Lower-case "zed" finds the "Zed" written by the "changed" step, so the re-read replaced the
    // stored players and the name match ignores case.
    q.players = {"zed"};
    const auto found = lib->find(q);
    ASSERT_EQ(found.size(), 1u);
    // The folder was added as root / ".", but the path comes back as root + "/a.rep", so the
    // stored folder was normalised.
    EXPECT_EQ(found[0].path(), root.string() + "/a.rep");
    // A folder that goes takes its files with it.
    EXPECT_TRUE(lib->removeFolder(root));
    // Removing the same folder a second time returns false.
    EXPECT_FALSE(lib->removeFolder(root));
    EXPECT_EQ(lib->fileCount(), 0u);
}

// More files than one step of the refresh writes: the steps after the first
// are read while the one before is written. A stop between two steps keeps
// what was written (and the index's indexes), and the next refresh adds
// the rest, every player findable.
TEST_F(LibraryTest, ARefreshStoppedBetweenStepsGoesOnWhereItStopped) {
    // i / 400 spreads the files over folders s0 to s3: 400 files each in the first three and 100
    // in s3.
    constexpr int kFiles = 1300;
    for (int i = 0; i < kFiles; ++i) {
        test::TempDir::writeTo(root / ("s" + std::to_string(i / 400)) / ("g" + std::to_string(i) + ".rep"),
                               match("P" + std::to_string(i), "Rival"));
    }
    auto lib = open();
    ASSERT_TRUE(lib->addFolder(root));
    // progress requests a stop at the first message that begins with "Indexing". cancelled and
    // stopToken both read the same source, so either way of checking sees the stop.
    struct StopAtFirstStep final : WorkControl {
        mutable std::stop_source source;
        void progress(std::size_t, std::size_t, std::string_view text) override {
            if (text.starts_with("Indexing")) source.request_stop();
        }
        bool cancelled() const override { return source.stop_requested(); }
        std::stop_token stopToken() const override { return source.get_token(); }
    } stop;
    const RefreshCounts first = lib->refresh(stop, 2);
    EXPECT_TRUE(first.stopped);
    EXPECT_GT(first.indexed, 0u);
    // The count lies strictly between 0 and 1300. So the stop came after at least one step had
    // been written and before the last.
    EXPECT_LT(first.indexed, static_cast<std::size_t>(kFiles));
    // What the stopped refresh wrote stays in the library and is counted.
    EXPECT_EQ(lib->fileCount(), first.indexed);
    expectEveryIndexMade(*lib);
    const RefreshCounts rest = lib->refresh(NoWork(), 2);
    EXPECT_FALSE(rest.stopped);
    // The two runs add up to exactly 1300, so no file is indexed twice or skipped across the stop.
    EXPECT_EQ(first.indexed + rest.indexed, static_cast<std::size_t>(kFiles));
    EXPECT_EQ(lib->fileCount(), static_cast<std::size_t>(kFiles));
    // The sample takes the first and last file and pairs on each side of 512 and of 1024, and
    // queries each name in lower case. For example, i = 1023 must be found at s2/g1023.rep,
    // because 1023 / 400 = 2.
    for (const int i : {0, 511, 512, 1023, 1024, kFiles - 1}) {
        LibraryQuery q;
        q.games = {kZH};
        q.players = {"p" + std::to_string(i)};
        const auto found = lib->find(q);
        ASSERT_EQ(found.size(), 1u) << i;
        EXPECT_EQ(found[0].path(), (root / ("s" + std::to_string(i / 400)) / ("g" + std::to_string(i) + ".rep")).string());
    }
    LibraryQuery everybody;
    everybody.games = {kZH};
    everybody.players = {"rival"};
    // Every game has "Rival", so all 1300 must be found, with no file lost or doubled.
    EXPECT_EQ(lib->find(everybody).size(), static_cast<std::size_t>(kFiles));
}

// Each case wipes the library's folder, spoils the database file, and opens it again. The open
// must still succeed, say why in notice, and leave the spoilt file beside the new one with
// ".damaged" added.
TEST_F(LibraryTest, ADamagedOrForeignIndexIsMovedAsideAndBuiltAgain) {
    const fs::path file = ReplayLibrary::FileIn(home);
    test::TempDir::writeTo(root / "a.rep", match("Alpha", "Beta"));
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* said;
    };
    const Case cases[] = {
        {"garbage", [&] { test::TempDir::writeTo(file, std::string(5000, 'x')); }, "was damaged"},
        {"someone else's database",
         [&] {
             // The other database closes at the end of this block, before the library opens the
             // same file.
             sqlite::Database other(file);
             other.exec("CREATE TABLE songs(title TEXT)");
         },
         "is not one of ours"},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // The error_code overload keeps the first round, where the folder may not exist yet, from
        // throwing; the folder is then made again.
        fs::remove_all(file.parent_path(), ec);
        fs::create_directories(file.parent_path());
        c.spoil();
        auto lib = open();
        ASSERT_TRUE(lib) << c.what;
        EXPECT_NE(notice.find(c.said), std::string::npos) << c.what << ": " << notice;
        EXPECT_TRUE(fs::exists(file.string() + ".damaged")) << c.what;
        ASSERT_TRUE(lib->addFolder(root));
        EXPECT_EQ(counts(*lib), "1 0 0 0") << c.what;
        // Resetting closes the library, so the next open reads what this one wrote.
        lib.reset();
        // Opened again, it is ours and kept as it is.
        lib = open();
        EXPECT_EQ(notice, "") << c.what;
        EXPECT_EQ(lib->fileCount(), 1u) << c.what;
    }
}

TEST_F(LibraryTest, TwoWritersAtOnce) {
    for (int i = 0; i < 60; ++i) {
        test::TempDir::writeTo(root / ("f" + std::to_string(i) + ".rep"), match("P" + std::to_string(i), "Q"));
    }
    // The library from open() lives only until the end of this statement. The folder is added, and
    // each writer then opens its own library and refreshes it.
    open()->addFolder(root);
    // The program and the command line refresh the same index together.
    std::vector<std::string> errors(2);
    {
        // The jthreads join when the block ends, so the errors are read only after both writers
        // are done. Each writer writes only its own slot of errors.
        std::vector<std::jthread> writers;
        for (int w = 0; w < 2; ++w) {
            writers.emplace_back([&, w] {
                try {
                    ReplayLibrary::Opened o = ReplayLibrary::Open(home, catalogue());
                    if (!o.library) {
                        errors[static_cast<std::size_t>(w)] = o.error;
                        return;
                    }
                    o.library->refresh(NoWork(), 1);
                } catch (const std::exception& e) {
                    errors[static_cast<std::size_t>(w)] = e.what();
                }
            });
        }
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    auto lib = open();
    EXPECT_EQ(lib->fileCount(), 60u);
    // All 60 files are counted once, and a further refresh finds nothing new, changed, removed or
    // unreadable.
    EXPECT_EQ(counts(*lib), "0 0 0 0");
}

TEST_F(LibraryTest, CommandLineContract) {
    test::TempDir::writeTo(root / "a.rep", match("Alpha", "Beta"));
    test::TempDir::writeTo(root / "b.rep", "junk");
    // Status 2 marks a bad argument. The same code is used for a missing folder, a file given as a
    // folder, a nested folder, and removing a folder that is not there.
    const CliRun missing = lib({"add", (dir.path() / "nowhere").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos);
    const CliRun file = lib({"add", (root / "a.rep").string()});
    EXPECT_EQ(file.status, 2);
    EXPECT_NE(file.err.find("a file, not a folder"), std::string::npos) << file.err;
    EXPECT_EQ(lib({"add", root.string()}).status, 0);
    // Adding a folder that is already there still returns 0.
    EXPECT_EQ(lib({"add", root.string()}).status, 0);  // there already: nothing to do
    // A folder inside a library folder is searched already.
    fs::create_directories(root / "season 2");
    const CliRun nested = lib({"add", (root / "season 2").string()});
    EXPECT_EQ(nested.status, 2);
    EXPECT_NE(nested.err.find("inside the library folder " + root.string()), std::string::npos) << nested.err;
    EXPECT_EQ(lib({"folders"}).out, root.string() + "\n");
    // b.rep is indexed but unreadable, so only one of the two files has a known result.
    EXPECT_EQ(lib({"refresh"}).out, "indexed 2, re-read 0, removed 0, unreadable 1; results known for 1 of 1 games\n");
    // The second refresh indexes nothing and tries the unreadable file again, so Unreadable stays
    // 1.
    const auto j = nlohmann::json::parse(lib({"refresh", "--json"}).out);
    EXPECT_EQ(j["Indexed"], 0);
    EXPECT_EQ(j["ReRead"], 0);
    EXPECT_EQ(j["Removed"], 0);
    EXPECT_EQ(j["Unreadable"], 1);
    EXPECT_TRUE(j["Seconds"].is_number());
    EXPECT_EQ(j["ResultsKnown"], 1);
    EXPECT_EQ(j["Games"], 1);
    // Files counts both files, the unreadable one included.
    EXPECT_EQ(nlohmann::json::parse(lib({"folders", "--json"}).out),
              (nlohmann::json{{"Folder", root.string()}, {"Files", 2}}));
    // Wrong lines say so.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"find", "--name", "x"},
                                               {"find", "--game", "ZZ", "--name", "x"},
                                               {"find", "--game", "ZH"},
                                               {"find", "--game", "ZH", "--after", "2024-13-01"},
                                               {"find", "--game", "ZH", "--min-length", "-3"},
                                               {"stats", "--player"},
                                               {"find", "--game", "ZH", "--result", "won"},
                                               {"find", "--game", "ZH", "--player", "a", "--result", "draw"},
                                               {"find", "--game", "ZH", "--min-apm", "1.25"},
                                               {"find", "--game", "ZH", "--max-apm", "x"},
                                               {"find", "--game", "ZH", "--players", "9"},
                                               {"find", "--game", "ZH", "--min-real-length", "-1"},
                                               {"stats", "--json", "--player", "a", "--uid", "b"},
                                               {"refresh", "--game", "ZH"},
                                               {"frobnicate"}}) {
        // The message names only the first two words of the line, which is enough to tell the
        // cases apart.
        EXPECT_EQ(lib(bad).status, 2) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
    }
    EXPECT_EQ(lib({"remove", root.string()}).status, 0);
    EXPECT_EQ(lib({"remove", root.string()}).status, 2);
    EXPECT_EQ(lib({"folders"}).out, "");
}

// Random trees of several games' replays (sub-folders, links, copies, files
// that are no replays) searched with random criteria: the library gives
// exactly what the folder search gives.
TEST_F(LibraryTest, FindOverTheIndexGivesWhatFindOverTheFoldersGives) {
    // The fixed seed makes every round and query the same on each run.
    std::mt19937 random(2024);
    auto pick = [&random](const auto& list) { return list[random() % list.size()]; };
    const std::vector<std::string> names = {"Alpha", "beta", "Gamma{2}", "Del ta", "\xc3\x89" "cho", "zed", "Ann", "ANNA"};
    const std::vector<std::string> uids = {"0A000001", "0B0000FF", "0500AB01", "1234ABCD", "0"};
    const std::vector<std::string> folderNames = {"a", "B", "x1", "x10", "x2", "deep er"};
    const std::vector<std::string> fileNames = {"r", "R1", "r10", "r2", "game", "Game 7", "last"};
    struct Kind {
        SageMagic magic;
        bool zeroHour;
        std::string extension;
    };
    const std::vector<Kind> kinds = {{SageMagic::Generals, true, ".rep"},
                                     {SageMagic::Generals, false, ".rep"},
                                     {SageMagic::Bfme, true, ".rep"},
                                     {SageMagic::Bfme2, true, ".bfme2replay"},
                                     {SageMagic::Cnc3, true, ".CNC3Replay"}};
    auto replay = [&]() {
        const Kind k = pick(kinds);
        std::vector<SageSlot> slots;
        // Each replay has one to four slots. The faction runs from -1 to 6 and the team from -1 to
        // 1, and one slot in four is a computer.
        const int count = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < count; ++i) {
            const int faction = static_cast<int>(random() % 8) - 1;
            const int team = static_cast<int>(random() % 3) - 1;
            if (random() % 4 == 0) {
                slots.push_back(SageSlot::computer('E', i, faction, team));
            } else {
                slots.push_back(SageSlot::human(pick(names), i, faction, team, pick(uids)));
            }
        }
        SageReplayBuilder b(k.magic);
        b.zeroHour(k.zeroHour).withSlots(slots).seed(static_cast<std::int32_t>(random() % 1000));
        if (random() % 3 == 0) b.rating("R0" + std::to_string(random() % 10));
        return std::pair{b.build(), k.extension};
    };

    for (int round = 0; round < 6; ++round) {
        test::TempDir tree;
        const fs::path one = tree.path() / "one";
        const fs::path two = tree.path() / "two words";
        for (int i = 0; i < 40; ++i) {
            const fs::path base = random() % 3 == 0 ? two : one;
            std::string rel;
            for (int d = static_cast<int>(random() % 3); d > 0; --d) rel += pick(folderNames) + "/";
            auto [bytes, extension] = replay();
            // About one file in five gets ".REP" or ".txt" instead of its kind's extension. About
            // one in nine gets bytes that are no replay.
            if (random() % 5 == 0) extension = random() % 2 ? ".REP" : ".txt";
            if (random() % 9 == 0) bytes = "garbage";
            // The index i is part of each name, so no two files in a round share a path and none
            // is overwritten.
            test::TempDir::writeTo(base / (rel + pick(fileNames) + std::to_string(i) + extension), bytes);
        }
        std::error_code ec;
        // A link to a replay is a replay; a link to a folder is not followed.
        fs::create_symlink(one / "r0.rep", one / "linked.rep", ec);
        fs::create_directories(one / "loop", ec);
        fs::create_directory_symlink(one, one / "loop" / "back", ec);

        test::TempDir programFolder;
        const std::vector<std::string> h = {"--home", programFolder.path().string()};
        // Each round adds both folders under a fresh programFolder, so every round starts from an
        // empty index.
        ASSERT_EQ(library({"add", h[0], h[1], one.string(), two.string()}).status, 0);
        ASSERT_EQ(library({"refresh", h[0], h[1]}).status, 0);

        for (int q = 0; q < 30; ++q) {
            const std::string code = pick(std::vector<std::string>{"ZH", "CCG", "BFME", "BFME2", "CNC3"});
            std::vector<std::string> criteria;
            const int gameIndex = catalogue().indexOfCode(code);
            switch (random() % 6) {
                case 0:
                    criteria = {"--name", pick(std::vector<std::string>{"*", "a*", "*E*", "?eta", "gamma", "ann?", "x"})};
                    break;
                case 1:
                    criteria = {"--uid", pick(std::vector<std::string>{"0A000001", "05??????", "????????", "ABCD", "?"})};
                    break;
                case 2: {
                    const auto factions = SearchableFactions(catalogue()[gameIndex]);
                    criteria = {"--faction", pick(factions), "--faction", pick(factions)};
                    if (random() % 2) criteria.push_back("--restrict");
                    break;
                }
                case 3:
                    criteria = {"--rating", std::to_string(random() % 11)};
                    if (random() % 2) criteria.push_back("--below");
                    break;
                case 4:
                    criteria = {"--type", pick(std::vector<std::string>{"1v1", "2v2", "1v1v1", "FFA"})};
                    break;
                default:
                    criteria = {"--name", "*n*", "--uid", "0???????"};
                    break;
            }
            std::vector<std::string> mode;
            switch (random() % 4) {
                case 0: mode = {"--json"}; break;
                case 1: mode = {"--null"}; break;
                case 2: mode = {"--no-subfolders"}; break;
                default: break;
            }
            std::vector<std::string> findArgs = {"--game", code};
            findArgs.insert(findArgs.end(), criteria.begin(), criteria.end());
            findArgs.insert(findArgs.end(), mode.begin(), mode.end());
            // With --no-refresh the library answers from the index filled at the refresh above.
            // The plain find gets the same criteria and mode, with the two folders added at its
            // end.
            std::vector<std::string> libraryArgs = {"find", h[0], h[1], "--no-refresh"};
            libraryArgs.insert(libraryArgs.end(), findArgs.begin(), findArgs.end());
            findArgs.push_back(one.string());
            findArgs.push_back(two.string());
            // Status and output must match exactly, in both JSON and NUL-separated modes, and with
            // and without sub-folders.
            const CliRun expected = find(findArgs);
            const CliRun got = library(libraryArgs);
            std::string line;
            for (const std::string& a : libraryArgs) line += a + " ";
            EXPECT_EQ(got.status, expected.status) << line << got.err;
            EXPECT_EQ(got.out, expected.out) << line;
        }
    }
}

TEST_F(LibraryTest, DuplicatesAreGroupedNeverGuessed) {
    auto recordedBy = [](int recorder) {
        return SageReplayBuilder(SageMagic::Generals)
            .withSlots({SageSlot::human("Alpha", 1, 4, 0, "0A000001"), SageSlot::human("Beta", 2, 3, 1, "0B000002")})
            .seed(77)
            .recorderSlot(recorder)
            .build();
    };
    // One game saved by both players, a copy of a file, and another game of
    // the same size.
    test::TempDir::writeTo(root / "a/alpha.rep", recordedBy(0));
    test::TempDir::writeTo(root / "b/beta.rep", recordedBy(1));
    test::TempDir::writeTo(root / "c/copy1.rep", match("Gamma", "Delta", 4, 3, 5));
    test::TempDir::writeTo(root / "c/copy2.rep", match("Gamma", "Delta", 4, 3, 5));
    test::TempDir::writeTo(root / "other.rep", match("Gamma", "Delta", 4, 3, 6));
    ASSERT_EQ(fs::file_size(root / "other.rep"), fs::file_size(root / "c/copy1.rep"));
    ASSERT_NE(test::readFile(root / "a/alpha.rep"), test::readFile(root / "b/beta.rep"));
    lib({"add", root.string()});
    const CliRun text = lib({"dupes"});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string r = root.string();
    // Each group is one line with its files separated by tabs: the same-game pair first, then the
    // identical copies.
    EXPECT_EQ(text.out, r + "/a/alpha.rep\t" + r + "/b/beta.rep\n" + r + "/c/copy1.rep\t" + r + "/c/copy2.rep\n");
    std::istringstream json(lib({"dupes", "--json"}).out);
    std::string line;
    std::vector<std::string> kinds;
    while (std::getline(json, line)) kinds.push_back(nlohmann::json::parse(line)["Kind"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"same game", "identical"}));
}

// KeptFile returns the index of the smallest modification time, and the first such index on a tie.
// For {100, 100, 50, 50}, both 50s tie and index 2 wins over 3.
TEST(Duplicates, TheOldestFileIsKeptAndOfFilesAsOldTheFirst) {
    struct Case {
        std::vector<std::int64_t> modified;
        std::size_t kept;
    };
    const Case cases[] = {
        {{300, 100, 200}, 1},
        {{100, 100, 50, 50}, 2},  // as old: the first in walk order (the first library folder)
        {{7, 7}, 0},
        {{5}, 0},
    };
    for (const Case& c : cases) {
        DuplicateGroup g;
        g.modifiedNs = c.modified;
        // Every file gets the same name, so only the times can decide which is kept.
        g.files.resize(c.modified.size(), "f");
        EXPECT_EQ(KeptFile(g), c.kept);
    }
}

}  // namespace
}  // namespace vx
