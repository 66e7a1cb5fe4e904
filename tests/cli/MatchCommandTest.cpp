/*
 * Runs RunMatchCommand and RunTipCommand on replays built with synthetic bodies, and on a corpus
 * of real replays when one is present. Match reads the event stream to report the length, each
 * player's actions and APM, and when and how each player left. It also reports the winners with a
 * reason, and beacon messages. JSON keys keep a fixed order, which the tests check through
 * ordered_json. The exit status is 1 when a file is not a replay or its body fails, and 2 for a
 * missing file or bad arguments, and the run continues past a missing file.
 */
#include "cli/MatchCommand.h"
#include "cli/TipCommand.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ForgedAllianceBuilder.h"
#include "support/OtherReplayBuilders.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::SageBodyBuilder;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun match(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunMatchCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// ordered_json keeps keys in the order they appear in the text, where plain json would sort them.
std::vector<nlohmann::ordered_json> jsonLines(const std::string& text) {
    std::vector<nlohmann::ordered_json> objects;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) objects.push_back(nlohmann::ordered_json::parse(line));
    return objects;
}

std::vector<std::string> keysOf(const nlohmann::ordered_json& j) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    return keys;
}

class MatchCommandTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(MatchCommandTest, KeysComeInTheirOrderForEveryKindOfFile) {
    SageBodyBuilder body(SageMagic::Generals);
    // At 30 frames per second: an action at frame 30, a beacon saying hi at frame 60 (2.0
    // seconds), and slot 1 leaving at frame 900, which sets the length to 30.0 seconds.
    body.action(30, 0).beacon(60, 0, u"hi").leave(900, 1);
    const auto read = dir.write("game.rep", SageReplayBuilder(SageMagic::Generals).body(body.bytes()).build());
    const auto junk = dir.write("junk.rep", "junk");
    const auto supcom = dir.write("old.SupremeCommanderReplay", test::SupComReplayBuilder().build());
    const CliRun r = match({"--json", read.string(), junk.string(), supcom.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    const auto lines = jsonLines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(keysOf(lines[0]), (std::vector<std::string>{"File", "Game", "GameCode", "Body", "BodyError", "Rate",
                                                           "Frames", "Seconds", "Recorder", "Players", "Decided",
                                                           "Winners", "Reason", "Messages"}));
    EXPECT_EQ(keysOf(lines[0]["Players"][0]),
              (std::vector<std::string>{"Slot", "Name", "Team", "Human", "Observer", "Actions", "Apm", "LeftAt",
                                        "Left", "Result"}));
    // Alpha has two actions, the action and the beacon, in half a minute, so Apm is 4.0. Bravo
    // quit at 30.0 seconds and lost, which leaves Alpha as the one side remaining.
    EXPECT_EQ(lines[0].dump(), "{\"File\":\"" + read.string() +
                                   "\",\"Game\":0,\"GameCode\":\"ZH\",\"Body\":\"read\",\"BodyError\":null,"
                                   "\"Rate\":30,\"Frames\":900,\"Seconds\":30.0,\"Recorder\":0,\"Players\":["
                                   "{\"Slot\":0,\"Name\":\"Alpha\",\"Team\":-1,\"Human\":true,\"Observer\":false,"
                                   "\"Actions\":2,\"Apm\":4.0,\"LeftAt\":null,\"Left\":null,\"Result\":\"won\"},"
                                   "{\"Slot\":1,\"Name\":\"Bravo\",\"Team\":-1,\"Human\":true,\"Observer\":false,"
                                   "\"Actions\":0,\"Apm\":0.0,\"LeftAt\":30.0,\"Left\":\"quit\",\"Result\":\"lost\"}],"
                                   "\"Decided\":true,\"Winners\":[0],\"Reason\":\"one side remains\","
                                   "\"Messages\":[{\"At\":2.0,\"Slot\":0,\"Text\":\"hi\"}]}");
    // A file that is not a replay stops after the Body field, with null for the game.
    EXPECT_EQ(lines[1].dump(), "{\"File\":\"" + junk.string() +
                                   "\",\"Game\":null,\"GameCode\":null,\"Body\":\"not a replay\"}");
    // SupCom is recognised as game 8, but its body is not read, so the object ends there.
    EXPECT_EQ(lines[2].dump(), "{\"File\":\"" + supcom.string() +
                                   "\",\"Game\":8,\"GameCode\":\"SUPCOM\",\"Body\":\"not read\"}");
}

TEST_F(MatchCommandTest, ExitStatus) {
    // An empty body still counts as read.
    const auto read = dir.write("game.rep", SageReplayBuilder(SageMagic::Generals).body("").build()).string();
    const auto notRead = dir.write("old.SupremeCommanderReplay", test::SupComReplayBuilder().build()).string();
    // Two stray bytes make a body that cannot be parsed, which raises the status to 1.
    const auto cut = dir.write("cut.rep", SageReplayBuilder(SageMagic::Generals).body("\x01\x02").build()).string();
    const auto forged = dir.write("game.scfareplay", test::ForgedAllianceBuilder().build()).string();
    const auto missing = (dir.path() / "missing.rep").string();
    // Files whose body is not read do not count as failures.
    EXPECT_EQ(match({read, notRead, forged}).status, 0);
    EXPECT_EQ(match({"--json", read, cut}).status, 1);
    // The missing file gives status 2 and no line, but the cut replay after it is still processed.
    const CliRun gone = match({"--json", read, missing, cut});
    EXPECT_EQ(gone.status, 2);
    EXPECT_EQ(jsonLines(gone.out).size(), 2u);
    EXPECT_NE(gone.err.find("missing.rep"), std::string::npos);
    EXPECT_EQ(match({}).status, 2);
    EXPECT_EQ(match({"--bogus", read}).status, 2);
    EXPECT_EQ(match({"--json"}).status, 2);
}

TEST_F(MatchCommandTest, PlainFormSaysTheResultAndHowEachLeft) {
    SageBodyBuilder body(SageMagic::Generals);
    // 22620 frames at 30 per second is 754 seconds, which prints as 12:34; the false argument
    // makes this leave a drop.
    body.action(30, 0).leave(22620, 1, false);
    const auto path = dir.write("game.rep", SageReplayBuilder(SageMagic::Generals).body(body.bytes()).build());
    const CliRun r = match({path.string()});
    EXPECT_EQ(r.status, 0);
    // The result line puts an em dash between the winners and the reason.
    EXPECT_NE(r.out.find("Result: Won: Alpha \u2014 one side remains"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Left at 12:34 (dropped)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Length: 12:34"), std::string::npos) << r.out;
}

TEST_F(MatchCommandTest, TipCarriesTheWinnersAndEachSlotsApm) {
    SageBodyBuilder body(SageMagic::Generals);
    // Slot 1 leaves at frame 1800, one minute in, so Alpha's two actions give an APM of 2.0.
    body.action(30, 0).action(60, 0).leave(1800, 1);
    const auto won = dir.write("won.rep", SageReplayBuilder(SageMagic::Generals).body(body.bytes()).build());
    const auto supcom = dir.write("old.SupremeCommanderReplay", test::SupComReplayBuilder().build());
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunTipCommand({"--json", won.string(), supcom.string()}, out, err), 0) << err.str();
    const auto lines = jsonLines(out.str());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["Winners"], nlohmann::json::array({0}));
    // One entry for each of the eight slots, with null where no player sits.
    EXPECT_EQ(lines[0]["Apm"].dump(), "[2.0,0.0,null,null,null,null,null,null]");
    EXPECT_TRUE(lines[0]["Tip"].is_string());
    EXPECT_EQ(lines[1]["Winners"], nlohmann::json::array());
    // A replay whose body is not read has no winners and null APM for every slot.
    EXPECT_EQ(lines[1]["Apm"].dump(), "[null,null,null,null,null,null,null,null]");
}

// Facts of real replays, checked by hand against the leave orders in the files.
TEST(MatchCorpus, RealReplaysGiveTheFactsTheirStreamsHold) {
    // VX_CORPUS_DIR is set at build time; if that folder is absent, the whole test is skipped.
    const fs::path corpus = VX_CORPUS_DIR;
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no real replays in " << corpus;
    // Each file must be read with status 0, and each yields one JSON object.
    const auto facts = [&](const std::string& file) {
        const CliRun r = match({"--json", (corpus / file).string()});
        EXPECT_EQ(r.status, 0) << file << r.err;
        return nlohmann::json::parse(r.out);
    };
    // Seven players surrender one after the other; the last one to leave won.
    const auto ffa = facts("CCG/tsh_ffa7_scotsman_viking.rep");
    EXPECT_EQ(ffa["Frames"], 36529);
    EXPECT_EQ(ffa["Winners"], nlohmann::json::array({0}));
    EXPECT_EQ(ffa["Reason"], "last side to leave");
    std::vector<std::pair<int, double>> order;
    // Each slot is paired with the second at which it left.
    for (const auto& p : ffa["Players"]) order.emplace_back(p["Slot"], p["LeftAt"]);
    EXPECT_EQ(order, (std::vector<std::pair<int, double>>{
                         {0, 1213.9}, {1, 1207.6}, {2, 1153.5}, {3, 805.5}, {4, 782.6}, {5, 232.2}, {6, 558.8}}));

    // An observer and a dropped player; two beacons.
    const auto golden = facts("ZH/tsh_golden_replay_1.rep");
    EXPECT_EQ(golden["Seconds"], 5949.9);
    EXPECT_TRUE(golden["Players"][2]["Observer"]);
    EXPECT_TRUE(golden["Players"][2]["Result"].is_null());
    EXPECT_EQ(golden["Players"][6]["Left"], "dropped");
    EXPECT_EQ(golden["Players"][6]["LeftAt"], 3452.3);
    EXPECT_EQ(golden["Reason"], "several sides remain");
    ASSERT_EQ(golden["Messages"].size(), 2u);
    EXPECT_EQ(golden["Messages"][0]["Text"], "Need more units to kill");
    EXPECT_EQ(golden["Messages"][0]["At"], 3854.7);

    // "Elendil wins", as the file's own name says.
    const auto misty = facts("ROTWK/pysage_1v1_misty_vs_mordor.BfME2Replay");
    EXPECT_EQ(misty["Winners"], nlohmann::json::array({0}));
    EXPECT_EQ(misty["Players"][0]["Name"], "Elendil");
    EXPECT_EQ(misty["Players"][1]["LeftAt"], 1738.2);

    // A header that was never finished (length 0): the stream gives the length.
    EXPECT_EQ(facts("ROTWK/pysage_1v1_a9d093fc_randomfaction.BfME2Replay")["Seconds"], 1420.4);

    // C&C3: the length only; the last time code matches the footer's frame count.
    const auto cnc3 = facts("CNC3/tw19_gameone_gamereplays.cnc3replay");
    // Only the frame count is known here; APM stays null for C&C3 players.
    EXPECT_EQ(cnc3["Frames"], 14226);
    EXPECT_TRUE(cnc3["Players"][0]["Apm"].is_null());

    // Forged Alliance: a 1v1 left after 3.8 seconds, and a co-op game's chat.
    const auto duel = facts("SUPCOM/FA_forgedalliance_8805603_1v1.scfareplay");
    // The 1v1 ends at frame 154, with slot 1 as the winner.
    EXPECT_EQ(duel["Frames"], 154);
    EXPECT_EQ(duel["Winners"], nlohmann::json::array({1}));
    const auto coop = facts("SUPCOM/FA_forgedalliance_8468507_6p.scfareplay");
    EXPECT_EQ(coop["Seconds"], 2597.9);
    EXPECT_EQ(coop["Messages"].size(), 36u);
    EXPECT_EQ(coop["Messages"][0]["Text"], "build on top");
    EXPECT_EQ(coop["Reason"], "computer side remains");
}

}  // namespace
}  // namespace vx
