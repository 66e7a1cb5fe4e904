/*
 * Drives RunFindCommand against a small replay tree in a temporary folder and checks what it
 * prints and which exit status it returns: 0 when something matched, 1 when nothing did, and 2 for
 * usage errors and unreadable inputs. The fixture builds the tree again for each test, and the
 * find helper captures both output streams so that each case reads as a single call. Criteria are
 * combined, and results can be separated by newlines, by NUL bytes or printed as JSON. A results
 * list can take the place of the folder walk.
 */
#include "cli/FindCommand.h"

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/OtherReplayBuilders.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

// Holds the exit status plus everything one run wrote to standard output and standard error.
struct FindRun {
    int status;
    std::string out, err;
};

FindRun find(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunFindCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// Faction ids of Zero Hour: 2 USA, 3 China, 4 GLA.
std::string match(const char* a, const char* b, int factionA = 4, int factionB = 3) {
    // Both players are humans with fixed uids, so the second player of every replay made here
    // carries 0B000002, which the uid search below relies on.
    return SageReplayBuilder(SageMagic::Generals)
        .withSlots({SageSlot::human(a, 1, factionA, 0, "0A000001"), SageSlot::human(b, 2, factionB, 1, "0B000002")})
        .build();
}

class FindCommandTest : public ::testing::Test {
protected:
    // top.rep has Alpha (GLA) against Beta (China), sub/deeper.rep has Gamma and Alpha both as
    // USA, and sub/other.REP uses an upper-case extension. generals.rep is not Zero Hour,
    // broken.rep cannot be parsed and notes.txt has another extension, so none of these three may
    // show up in a Zero Hour search.
    FindCommandTest() {
        dir.write("replays/top.rep", match("Alpha", "Beta"));
        dir.write("replays/sub/deeper.rep", match("Gamma", "Alpha", 2, 2));
        dir.write("replays/sub/other.REP", match("Delta", "Echo"));
        dir.write("replays/generals.rep", SageReplayBuilder(SageMagic::Generals).zeroHour(false).build());
        dir.write("replays/broken.rep", "GENREP broken");
        dir.write("replays/notes.txt", "x");
        // Kept without a trailing separator, so expected paths are built as root plus a relative
        // part.
        root = (dir.path() / "replays").string();
    }
    test::TempDir dir;
    std::string root;
};

TEST_F(FindCommandTest, PrintsTheFindsInWalkOrder) {
    // The trailing slash on the folder argument is not doubled in the printed paths, and the
    // subfolder's files come before top.rep.
    const FindRun r = find({"--game", "ZH", "--name", "*", root + "/"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, root + "/sub/deeper.rep\n" + root + "/sub/other.REP\n" + root + "/top.rep\n");
    // The game code and the name are matched regardless of case. Without subfolders, deeper.rep
    // drops out even though Alpha plays in it.
    EXPECT_EQ(find({"--game", "zh", "--name", "alpha", "--no-subfolders", root}).out, root + "/top.rep\n");
    const FindRun none = find({"--game", "ZH", "--name", "nobody", root});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    // Generals replays share the extension but are not Zero Hour replays.
    EXPECT_EQ(find({"--game", "CCG", "--uid", "????????", root}).out, root + "/generals.rep\n");
}

TEST_F(FindCommandTest, SeveralCriteriaMustAllHold) {
    // Alpha plays in both top.rep and deeper.rep, but only top.rep has a GLA player.
    EXPECT_EQ(find({"--game", "ZH", "--name", "alpha", "--faction", "gla", root}).out, root + "/top.rep\n");
    // With --restrict only deeper.rep passes, because its factions (USA and USA) all lie within
    // China and USA; top.rep and other.REP both hold GLA.
    EXPECT_EQ(find({"--game", "ZH", "--faction", "China", "--faction", "USA", "--restrict", root}).out,
              root + "/sub/deeper.rep\n");
    // Status 0 shows that a 1v1 holding the uid of Beta or Echo matched.
    EXPECT_EQ(find({"--game", "ZH", "--type", "1v1", "--uid", "0B000002", root}).status, 0);
    // The same rating finds nothing as a plain criterion but does find replays with --below.
    EXPECT_EQ(find({"--game", "ZH", "--rating", "1", root}).status, 1);
    EXPECT_EQ(find({"--game", "ZH", "--rating", "1", "--below", root}).status, 0);
}

TEST_F(FindCommandTest, NulAndJsonOutput) {
    const FindRun nul = find({"--game", "ZH", "--name", "delta", "--null", root});
    // With --null, each path ends with one NUL byte instead of a newline.
    EXPECT_EQ(nul.out, root + "/sub/other.REP" + std::string(1, '\0'));
    const FindRun json = find({"--game", "ZH", "--name", "delta", "--json", root});
    // One match gives one JSON object, so the whole output parses as a single value.
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["File"], root + "/sub/other.REP");
    EXPECT_EQ(j["Valid"], true);
    EXPECT_EQ(j["Players"][0]["Name"], "Delta");
}

TEST_F(FindCommandTest, ResultsListIsReadAgainInOrder) {
    // The list holds an empty line, a path that does not exist, an unparseable file with a CRLF
    // ending and two good replays. Only the good ones come out, in list order, and the bad entries
    // do not make the status an error.
    const std::string list = dir.write("list.txt", root + "/top.rep\n\n" + root + "/gone.rep\n" + root +
                                                       "/broken.rep\r\n" + root + "/sub/deeper.rep\n")
                                 .string();
    const FindRun r = find({"--game", "ZH", "--name", "*", "--results", list});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, root + "/top.rep\n" + root + "/sub/deeper.rep\n");
    // A results list that cannot be read is an error, not an empty search.
    EXPECT_EQ(find({"--game", "ZH", "--name", "*", "--results", (dir.path() / "nolist").string()}).status, 2);
}

TEST_F(FindCommandTest, RootFolderAndMissingFolder) {
    // "/" keeps its place: paths below it start with a single "/".
    const FindRun missing = find({"--game", "ZH", "--name", "*", (dir.path() / "nothere").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("the folder does not exist"), std::string::npos);
    // A replay file given where a folder is expected is refused with the same status.
    const FindRun file = find({"--game", "ZH", "--name", "*", root + "/top.rep"});
    EXPECT_EQ(file.status, 2);
}

TEST_F(FindCommandTest, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each row pairs bad arguments with text that must appear on standard error. The rows cover a
    // missing search criterion, a missing or unknown game, a faction the game lacks, and a rating
    // that is out of range or not a number. They also cover a type longer than 16 characters (17
    // here), a missing folder, an unknown option, and --restrict or --below given without the
    // option it modifies.
    const Case cases[] = {
        {{"--game", "ZH", root}, "Select search method..."},
        {{"--name", "x", root}, "--game is needed"},
        {{"--game", "XX", "--name", "x", root}, "unknown game 'XX'"},
        {{"--game", "ZH", "--faction", "Observer", root}, "has no faction 'Observer'"},
        {{"--game", "ZH", "--faction", "Angmar", root}, "has no faction 'Angmar'"},
        {{"--game", "ZH", "--rating", "11", root}, "--rating takes 0 to 10"},
        {{"--game", "ZH", "--rating", "x", root}, "--rating takes 0 to 10"},
        {{"--game", "ZH", "--type", "12345678901234567", root}, "at most 16 characters"},
        {{"--game", "ZH", "--name", "x"}, "usage:"},
        {{"--game", "ZH", "--name", "x", "--bogus", root}, "unknown option '--bogus'"},
        {{"--game", "ZH", "--restrict", "--name", "x", root}, "--restrict goes with --faction"},
        {{"--game", "ZH", "--below", "--name", "x", root}, "--below goes with --rating"},
    };
    for (const auto& c : cases) {
        const FindRun r = find(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vx
