/*
 * Tests FileWork's copy, move, trash and equals-sign rename on real files in a temporary folder,
 * plus the texts of a search result card. Run takes the kind, the source paths, a target folder,
 * an optional trash and a callback called for each name clash. It returns the finished items, the
 * failures with reasons, and a cancelled flag. The trash here is a fake that can be made to fail.
 */
#include "search/FileWork.h"

#include <gtest/gtest.h>

#include "platform/Trash.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"
#include "search/ResultCard.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A non-empty failure text is returned as the error and the file stays in place. Otherwise the
// path is recorded and the file removed.
struct FakeTrash final : platform::Trash {
    std::string failure;
    std::vector<fs::path> trashed;
    std::string moveToTrash(const fs::path& p) override {
        if (!failure.empty()) return failure;
        trashed.push_back(p);
        fs::remove(p);
        return {};
    }
};

TEST(FileWork, CopyAndMoveNeverReplaceWithoutAsking) {
    for (FileWork::Kind kind : {FileWork::Kind::Copy, FileWork::Kind::Move}) {
        test::TempDir dir;
        const auto a = dir.write("from/a.rep", "new a");
        const auto b = dir.write("from/b.rep", "new b");
        const auto c = dir.write("from/c.rep", "new c");
        dir.write("to/a.rep", "old a");
        dir.write("to/b.rep", "old b");
        // The answers are used in order, one per clash: a.rep is skipped and b.rep replaced. c.rep
        // has no clash, and gone.rep does not exist.
        std::vector<FileWork::Clash> answers = {FileWork::Clash::Skip, FileWork::Clash::Replace};
        std::vector<fs::path> asked;
        const auto out = FileWork::Run(kind, {a, b, c, dir.path() / "from/gone.rep"}, dir.path() / "to", nullptr,
                                       [&](const fs::path& existing) {
                                           asked.push_back(existing);
                                           const auto answer = answers.front();
                                           answers.erase(answers.begin());
                                           return answer;
                                       });
        EXPECT_EQ(asked, (std::vector<fs::path>{dir.path() / "to/a.rep", dir.path() / "to/b.rep"}));
        EXPECT_EQ(test::readFile(dir.path() / "to/a.rep"), "old a");  // skipped
        EXPECT_EQ(test::readFile(dir.path() / "to/b.rep"), "new b");  // replaced when asked to
        EXPECT_EQ(test::readFile(dir.path() / "to/c.rep"), "new c");
        // The skipped a.rep is not counted, so b and c are done and gone.rep is the one failure.
        EXPECT_EQ(out.done.size(), 2u);
        ASSERT_EQ(out.failures.size(), 1u);
        EXPECT_EQ(out.failures[0].reason, "no such file");
        // Only a move takes away the source of a replaced file.
        EXPECT_EQ(fs::exists(b), kind == FileWork::Kind::Copy);
        EXPECT_TRUE(fs::exists(a));  // a skipped file stays
        // No name containing ".part" may be left in the target.
        for (const auto& e : fs::directory_iterator(dir.path() / "to")) {
            EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos);
        }
    }
}

TEST(FileWork, CancelOntoItselfAndTheTrash) {
    test::TempDir dir;
    const auto a = dir.write("a.rep", "a");
    const auto b = dir.write("b.rep", "b");
    dir.write("to/a.rep", "old");
    auto out = FileWork::Run(FileWork::Kind::Copy, {a, b}, dir.path() / "to", nullptr,
                             [](const fs::path&) { return FileWork::Clash::Cancel; });
    EXPECT_TRUE(out.cancelled);
    EXPECT_FALSE(fs::exists(dir.path() / "to/b.rep"));
    // Copying a file into its own folder is a failure and leaves its content unchanged.
    out = FileWork::Run(FileWork::Kind::Copy, {a}, dir.path(), nullptr, {});
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_EQ(test::readFile(a), "a");

    FakeTrash trash;
    trash.failure = "Trash is full";
    // Trash needs no target folder, and a failing trash leaves the file in place with the trash's
    // own message as the reason.
    out = FileWork::Run(FileWork::Kind::Trash, {a}, {}, &trash, {});
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_EQ(out.failures[0].reason, "Trash is full");
    EXPECT_TRUE(fs::exists(a));  // never deleted for good
    trash.failure.clear();
    out = FileWork::Run(FileWork::Kind::Trash, {a, b}, {}, &trash, {});
    EXPECT_EQ(out.done.size(), 2u);
    EXPECT_EQ(trash.trashed, (std::vector<fs::path>{a, b}));
}

TEST(FileWork, EqualsSignsBecomeDashesWithoutReplacing) {
    test::TempDir dir;
    const auto eq = dir.write("a=b.rep", "x");
    // Each '=' becomes '-'. When that name is already taken, the file keeps its name and the other
    // file is untouched.
    EXPECT_EQ(FileWork::RenameEqualsSigns(eq), dir.path() / "a-b.rep");
    const auto eq2 = dir.write("a=b.rep", "y");
    EXPECT_EQ(FileWork::RenameEqualsSigns(eq2), eq2);  // a-b.rep exists: keep the name
    EXPECT_EQ(test::readFile(dir.path() / "a-b.rep"), "x");
    const auto plain = dir.write("plain.rep", "z");
    EXPECT_EQ(FileWork::RenameEqualsSigns(plain), plain);
}

TEST(ResultCard, TextsOfACard) {
    const GameCatalogue games;
    ReplayRead r;
    r.summary.Game = kCCG;
    r.summary.Map = "ZH\\desert fury";
    r.summary.GameType = "1v1v1v1v1v1v1v1v1v1";
    r.summary.Players[0].Kind = 'H';
    r.summary.Players[0].Name = "Alpha";
    r.summary.Players[0].Faction = 2;
    r.summary.Players[1].Kind = 'C';
    r.summary.Players[2].Kind = 'H';
    r.summary.Players[2].Name = "Beta";
    // Faction 12 is past the known factions and shows as Unknown. The computer in slot 1 is left
    // out of the players text.
    r.summary.Players[2].Faction = 12;  // past Generals' factions
    const ResultCard card = ResultCard::Build("/r/x/game.rep", r, games);
    EXPECT_EQ(card.caption, "game.rep");
    EXPECT_EQ(card.folder, fs::path("/r/x"));
    // The headline is the game type plus the map name after the backslash, case kept. The BFME2
    // case below adds "on" and drops the apostrophe.
    EXPECT_EQ(card.headline, "1v1v1v1v1v1v1v1v1v1 desert fury");
    EXPECT_EQ(card.players, "Alpha  as  USA\r\nBeta  as  Unknown\r\n");
    r.summary.Game = kBFME2;
    r.summary.Map = "BFME2\\ford's end";
    r.summary.GameType = "2v2";
    r.summary.Players[7].Kind = 'H';
    r.summary.Players[7].Name = "Last";
    r.summary.Players[7].Faction = 5;
    const ResultCard b = ResultCard::Build("/g.bfme2replay", r, games);
    EXPECT_EQ(b.headline, "2v2 on fords end");
    EXPECT_EQ(b.mapKey, "BFME2\\fords end");
    // The 17 characters are the line break before the eighth player and that player's line, with
    // no break after it. Slots 0 and 2 still hold their earlier players.
    EXPECT_EQ(b.players.substr(b.players.size() - 17), "\r\nLast  as  Elves");  // no line break after the eighth
}

}  // namespace
}  // namespace vx
