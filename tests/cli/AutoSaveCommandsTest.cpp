// "vantrix-cli name" and "vantrix-cli watch" on a program folder of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/NameCommand.h"
#include "cli/WatchCommand.h"
#include "core/IniFile.h"
#include "core/TextFile.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

// An environment lookup that finds no variable, so each command reads only the folder given with
// --home.
std::optional<std::string> noEnv(const std::string&) {
    return std::nullopt;
}

std::string match(std::vector<SageSlot> slots) {
    return SageReplayBuilder(SageMagic::Generals).padTo(8192).withSlots(std::move(slots)).build();
}

// Team 0 shares the [OOE] prefix and team 1 shares PT_, so clan detection can name both sides.
const std::vector<SageSlot> kClanGame = {SageSlot::human("[OOE]Alpha", 1, 2, 0), SageSlot::human("PT_Gamma", 2, 4, 1),
                                         SageSlot::human("[OOE]Beta", 3, 2, 0), SageSlot::human("PT_Delta", 4, 4, 1)};

TEST(NameCommand, NamesWithTheFolderOptionsAndCarriesStateAcrossFiles) {
    test::TempDir home;
    // With CTD=1 clan tags are looked for, and the game type and the TagAfter text are added to
    // each name.
    home.write("Options.ini", "[Form4]\nCTD=1\nIncludeGameType=1\nTagAfter=_vx\n");
    // Listing PT_ as forbidden stops it being taken as a tag, so the PT team is named by its
    // players.
    home.write("Forbidden Clans.ini", "PT_\n");
    const auto clan = home.write("clan.rep", match(kClanGame));
    const auto plain = home.write("plain.rep", match({SageSlot::human("Xeno", 1, 2, 0), SageSlot::human("Yuri", 2, 3, 1)}));
    const auto broken = home.write("broken.rep", "GENREP nothing");

    std::ostringstream out, err;
    // Four files in one run: the broken and missing ones each print an empty line and make the
    // exit status 1, and the others are still named in argument order.
    const int status = RunNameCommand({"--home", home.path().string(), clan.string(), broken.string(), plain.string(),
                                       (home.path() / "missing.rep").string()},
                                      out, err, noEnv);
    EXPECT_EQ(status, 1);
    // PT is forbidden: that team keeps its names. The empty names are empty lines.
    EXPECT_EQ(out.str(), "2v2 OOEvs PT_Delta PT_Gamma _vx\n\n1v1 Xeno vs Yuri_vx\n\n");
    // Nothing is written back, learnt clans included.
    EXPECT_FALSE(fs::exists(home.path() / "Allowed Clans.ini"));
    // The name command only reads the folder: no learnt clans file and no options are written
    // back.
    EXPECT_EQ(IniFile(home.path() / "Options.ini").read("Form4", "MaxLen"), std::nullopt);

    // Length limiting changes the options for the files after it.
    home.write("Options.ini", "[Form4]\nMaxLen=50\n");
    std::vector<SageSlot> eight;
    for (int i = 0; i < 8; ++i) eight.push_back(SageSlot::human("PlayerWithALongName" + std::to_string(i), 1, 2, i % 2));
    const auto crowd = home.write("crowd.rep", match(eight));
    std::ostringstream names;
    EXPECT_EQ(RunNameCommand({"--home=" + home.path().string(), crowd.string(), plain.string()}, names, err, noEnv), 0);
    EXPECT_EQ(names.str(), "USA USA USA USA vs USA USA USA USA\nUSA vs China\n");

    std::ostringstream ignored;
    // No files at all, or an option the name command does not take, gives usage status 2.
    EXPECT_EQ(RunNameCommand({}, ignored, err, noEnv), 2);
    EXPECT_EQ(RunNameCommand({"--json", clan.string()}, ignored, err, noEnv), 2);
}

TEST(WatchCommand, OnePollSavesTheFinishedGame) {
    test::TempDir home;
    const fs::path replays = home.path() / "Replays";
    // ZHRepPath tells the watcher where to look, and Statistics/Saved is the count of saved
    // replays that a save raises.
    home.write("Options.ini", "[Global]\nZHRepPath=" + replays.string() + "/\n[Form4]\nCTD=1\n[Statistics]\nSaved=41\n");
    home.write("Log.txt", "earlier line\n");
    test::TempDir::writeTo(replays / "00000000.rep", match(kClanGame));

    std::ostringstream out, err;
    // --once runs one poll and returns instead of watching forever.
    ASSERT_EQ(RunWatchCommand({"--home", home.path().string(), "--once"}, out, err, noEnv), 0) << err.str();
    // The finished game is moved to its generated name, so the original file no longer exists.
    const std::string saved = (replays / "OOE vs PT.rep").string();
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_FALSE(fs::exists(replays / "00000000.rep"));
    const std::string line = out.str();
    EXPECT_NE(line.find(" - Replay Saved: " + saved + "\n"), std::string::npos) << line;
    // The saved counter goes from 41 to 42.
    EXPECT_EQ(IniFile(home.path() / "Options.ini").read("Statistics", "Saved"), std::optional<std::string>("42"));
    const auto log = ReadTextLines(home.path() / "Log.txt");
    ASSERT_TRUE(log && log->size() == 2);
    EXPECT_EQ((*log)[0], "earlier line");
    // The line printed for the save is also appended to Log.txt after its existing lines.
    EXPECT_EQ((*log)[1] + "\n", line);
    // The clans it learnt are kept.
    EXPECT_EQ(ReadTextLines(home.path() / "Allowed Clans.ini"), (std::vector<std::string>{"[OOE]", "PT_"}));

    // Nothing new: a poll does nothing.
    std::ostringstream quiet;
    // The earlier poll moved the replay away, so this poll finds nothing to save and prints
    // nothing.
    EXPECT_EQ(RunWatchCommand({"--home", home.path().string(), "--once"}, quiet, err, noEnv), 0);
    EXPECT_EQ(quiet.str(), "");

    std::ostringstream ignored;
    // A game the watcher does not handle, an unknown game code or an unknown option each give
    // status 2.
    EXPECT_EQ(RunWatchCommand({"--home", home.path().string(), "--game", "CoH", "--once"}, ignored, err, noEnv), 2);
    EXPECT_EQ(RunWatchCommand({"--home", home.path().string(), "--game", "XX"}, ignored, err, noEnv), 2);
    EXPECT_EQ(RunWatchCommand({"--bogus"}, ignored, err, noEnv), 2);
}

}  // namespace
}  // namespace vx
