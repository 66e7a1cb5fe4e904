/*
 * Runs RunInfoCommand on replays built in a temporary folder and reads its output back, mostly as
 * JSON lines with one summary object per file. The tests pin the field names of the summary and of
 * each player. They also pin how the exit status rises to 1 for unparseable files and to 2 for
 * missing files or bad arguments, and how --options reaches the reader. Finally, they check that
 * one file's summary does not leak into the next, and that pipes, devices and sockets are rejected
 * without being read.
 */
#include "cli/InfoCommand.h"

#include <filesystem>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun info(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunInfoCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// Blank lines are skipped, so a trailing newline does not cause a parse error.
std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> objects;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) objects.push_back(nlohmann::json::parse(line));
    }
    return objects;
}

class InfoCommandTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(InfoCommandTest, JsonCarriesEverySummaryField) {
    SageReplayBuilder b(SageMagic::Generals);
    // Two humans are followed by six empty slots, so the player list has eight entries and the
    // empty ones come out with Kind X.
    b.withSlots({SageSlot::human("Alpha", 2, -1, 0), SageSlot::human("Bravo", 1, 3, 1),
             SageSlot::empty(), SageSlot::empty(), SageSlot::empty(), SageSlot::empty(),
             SageSlot::empty(), SageSlot::empty()})
        .rating("R12");
    const auto path = dir.write("game.rep", b.build()).string();
    const CliRun r = info({"--json", path});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto objects = jsonLines(r.out);
    ASSERT_EQ(objects.size(), 1u);
    const auto& j = objects[0];
    // Every summary key must be present, even when the replay leaves its value empty.
    for (const char* key : {"Game", "GameCode", "Date", "Time", "Version", "BuildDate", "Map",
                            "SettingsText", "MapTitle", "Players", "Rating", "QuickMatch",
                            "GameType", "RecorderSlot", "Seed", "Length", "ExeId", "FileName",
                            "RevealedRandom", "RevealMarker", "File", "Valid"}) {
        EXPECT_TRUE(j.contains(key)) << key;
    }
    EXPECT_EQ(j["File"], path);
    EXPECT_EQ(j["Valid"], true);
    EXPECT_EQ(j["Game"], 0);
    EXPECT_EQ(j["GameCode"], "ZH");
    // The rating text R12 is reported as the number 12.
    EXPECT_EQ(j["Rating"], 12);
    EXPECT_EQ(j["GameType"], "1v1");
    EXPECT_EQ(j["FileName"], "game.rep");
    ASSERT_EQ(j["Players"].size(), 8u);
    const auto& p = j["Players"][0];
    for (const char* key : {"Name", "Kind", "Uid", "AiLevel", "Port", "Colour", "Faction", "Team",
                            "MapHacker", "Special"}) {
        EXPECT_TRUE(p.contains(key)) << key;
    }
    EXPECT_EQ(p["Name"], "Alpha");
    EXPECT_EQ(p["Kind"], "H");
    EXPECT_EQ(p["Uid"], "0A000001");
    EXPECT_EQ(p["Colour"], 2);
    EXPECT_EQ(j["Players"][2]["Kind"], "X");
    // One flag for each of the eight slots.
    EXPECT_EQ(j["RevealedRandom"].size(), 8u);
    EXPECT_EQ(j["RevealedRandom"][0], true);
    EXPECT_EQ(j["RevealedRandom"][1], false);
}

TEST_F(InfoCommandTest, ExitStatusAndInvalidFiles) {
    const auto good = dir.write("good.rep", SageReplayBuilder(SageMagic::Generals).build()).string();
    const auto bad = dir.write("bad.rep", "junk").string();
    const auto missing = (dir.path() / "missing.rep").string();

    EXPECT_EQ(info({good}).status, 0);
    // An unparseable file still gets an object, marked Valid false, and it raises the status to 1.
    const CliRun invalid = info({"--json", good, bad});
    EXPECT_EQ(invalid.status, 1);
    const auto objects = jsonLines(invalid.out);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]["Valid"], false);
    EXPECT_EQ(objects[1]["File"], bad);

    // A missing file raises the status to 2, gets no object, and is named on standard error.
    const CliRun gone = info({"--json", good, missing});
    EXPECT_EQ(gone.status, 2);
    EXPECT_EQ(jsonLines(gone.out).size(), 1u);
    EXPECT_NE(gone.err.find("missing.rep"), std::string::npos);

    // An empty argument list, an unknown option, --options without a value, a value that is not a
    // number, and a folder are all argument errors.
    EXPECT_EQ(info({}).status, 2);
    EXPECT_EQ(info({"--bogus", good}).status, 2);
    EXPECT_EQ(info({"--options"}).status, 2);
    EXPECT_EQ(info({"--options", "x", good}).status, 2);
    EXPECT_EQ(info({dir.path().string()}).status, 2);
}

TEST_F(InfoCommandTest, OptionsReachTheReader) {
    const auto path = dir.write("g.rep", SageReplayBuilder(SageMagic::Generals).build()).string();
    // Without the build-game-type bit GameType stays empty; the quick check skips the map.
    const auto plain = jsonLines(info({"--json", "--options", "0", path}).out);
    EXPECT_EQ(plain[0]["GameType"], "");
    EXPECT_EQ(plain[0]["Map"], "ZH\\tournament island");
    // The joined --options=16 form is accepted as well as the separate one.
    const auto quick = jsonLines(info({"--json", "--options=16", path}).out);
    EXPECT_EQ(quick[0]["Map"], "");
    EXPECT_EQ(quick[0]["Date"], "3/5/2024");
}

TEST_F(InfoCommandTest, EachFileStartsFromAnEmptySummary) {
    const auto cnc3 = dir.write("a.cnc3replay", SageReplayBuilder(SageMagic::Cnc3).build()).string();
    const auto zh = dir.write("b.rep", SageReplayBuilder(SageMagic::Generals).build()).string();
    const auto objects = jsonLines(info({"--json", cnc3, zh}).out);
    ASSERT_EQ(objects.size(), 2u);
    // The C&C3 replay fills MapTitle; the Generals file after it must show MapTitle empty rather
    // than inherit it.
    EXPECT_EQ(objects[0]["MapTitle"], "Tournament Arena");
    EXPECT_EQ(objects[1]["MapTitle"], "");
}

TEST_F(InfoCommandTest, TextOutputNamesTheGameAndPlayers) {
    const auto path = dir.write("g.rep", SageReplayBuilder(SageMagic::Generals).build()).string();
    // The text form names the game by code and title, and lists each player as kind then name.
    const CliRun r = info({path});
    EXPECT_NE(r.out.find("Game: ZH (Command and Conquer Generals Zero Hour)"), std::string::npos);
    EXPECT_NE(r.out.find("Player 1: H Alpha"), std::string::npos);
    EXPECT_NE(r.out.find("Map: ZH\\tournament island"), std::string::npos);
}

// Pipes and devices named like replays are no replays, and say so at once;
// a missing file and a folder keep their exit status 2.
TEST_F(InfoCommandTest, OnlyRegularFilesAreReadAndNothingWaits) {
    const auto pipe = dir.path() / "pipe.rep";
    // Opening a FIFO for reading blocks until a writer appears, so reading it as a replay would
    // hang the run.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto device = dir.path() / "device.rep";
    // A link to /dev/zero named like a replay; reading it would never reach an end.
    std::filesystem::create_symlink("/dev/zero", device);
    std::filesystem::create_directories(dir.path() / "folder.rep");
    // A socket cannot even be opened: it is named, not "No such device or address".
    const auto socketFile = dir.path() / "socket.rep";
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copying one byte less than the size into the zeroed struct leaves sun_path NUL-terminated.
    std::strncpy(addr.sun_path, socketFile.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    struct Case {
        std::string file;
        int status;
        std::string message;
    };
    // Pipes, devices and sockets count as invalid replays, giving status 1 and a Valid false
    // object. A folder or a missing path is an argument-level error with status 2.
    const Case cases[] = {
        {pipe.string(), 1, "is a named pipe, not a replay file"},
        {device.string(), 1, "is a device, not a replay file"},
        {socketFile.string(), 1, "is a socket, not a replay file"},
        {(dir.path() / "folder.rep").string(), 2, "is a folder, not a replay file"},
        {(dir.path() / "missing.rep").string(), 2, "no such file"},
    };
    for (const auto& c : cases) {
        const CliRun r = info({"--json", c.file});
        EXPECT_EQ(r.status, c.status) << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Only runs with status 1 print a summary object.
        if (c.status == 1) {
            const auto objects = jsonLines(r.out);
            ASSERT_EQ(objects.size(), 1u);
            EXPECT_EQ(objects[0]["Valid"], false);
        }
    }
    ::close(listening);
}

}  // namespace
}  // namespace vx
