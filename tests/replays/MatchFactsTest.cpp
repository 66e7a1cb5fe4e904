/*
 * Checks what ReadMatchBytes derives from a replay's body: who left, how and when, the match
 * result and its reason, action counts and rates, beacon messages, and where and why reading
 * stopped. Each test builds replay bytes in memory with the support builders, reads them through
 * factsOf, and compares the MatchFacts fields or the text helpers' output with expected values.
 * The result and fault scenarios are tables that a single test walks, with SCOPED_TRACE naming the
 * failing row. The file name passed with the bytes matters, so nameOf gives each SageMagic family
 * a matching extension.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "replays/match/MatchText.h"
#include "replays/match/ReadMatch.h"
#include "support/ForgedAllianceBuilder.h"
#include "support/OtherReplayBuilders.h"
#include "support/ReplayBuilder.h"

namespace vx {
namespace {

using test::Cnc3Chunk;
using test::Cnc3EndOfBody;
using test::FaArmy;
using test::ForgedAllianceBuilder;
using test::SageBodyBuilder;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

// Builds a fresh catalogue and context on each call, so no state carries over between cases. Only
// the facts of the read are returned, and the rest of its result is dropped.
MatchFacts factsOf(const std::string& bytes, const std::string& name = "game.rep") {
    const GameCatalogue games;
    ReplayContext ctx(games);
    return ReadMatchBytes(ctx, bytes, name).facts;
}

// Maps a family to a file name whose extension matches it. Cnc3 breaks out to the shared fallback,
// which also covers any value the switch does not list.
std::string nameOf(SageMagic family) {
    switch (family) {
        case SageMagic::Generals:
            return "game.rep";
        case SageMagic::Bfme:
            return "game.BfMEReplay";
        case SageMagic::Bfme2:
            return "game.BfME2Replay";
        case SageMagic::Cnc3:
            break;
    }
    return "game.CNC3Replay";
}

// Assembles a whole replay from slots and a built body. recorder picks the recording slot, 0
// unless a test passes another.
std::string sageReplay(SageMagic family, std::vector<SageSlot> slots, const SageBodyBuilder& body, int recorder = 0) {
    return SageReplayBuilder(family).withSlots(std::move(slots)).recorderSlot(recorder).body(body.bytes()).build();
}

// Shorthand for a human slot. Team -1 puts the player on no team, so each such player forms a side
// of his own. Faction 2 is a playing faction; the observer case below passes -2 instead.
SageSlot human(const char* name, int team = -1, int faction = 2) {
    return SageSlot::human(name, 0, faction, team);
}

// What one player's line must say: how he left (and when, in tenths of a
// second) and his result.
struct Expected {
    // Leave kind as LeaveKindText prints it; empty for a player who never left.
    const char* left;
    std::optional<std::uint64_t> leftAt;
    // Result as PlayerResultText prints it; empty for a player who is on no side.
    const char* result;
};

// One table row: a script run on a SageBodyBuilder of the given family, then the expected
// decision, the winners' slot indices, the reason text and one Expected per slot, in slot order.
struct ResultCase {
    const char* what;
    SageMagic family;
    std::vector<SageSlot> slots;
    std::function<void(SageBodyBuilder&)> body;
    bool decided;
    std::vector<int> winners;
    const char* reason;
    std::vector<Expected> players;
};

// Generals frames are 30 a second, BFME family frames 5.
const std::vector<ResultCase>& resultCases() {
    // Times convert to tenths by frame rate. A quit at Generals frame 900 is 900/30 = 30 s, so
    // 300. The silent case leaves at its last beat, frame 699, which is 23.3 s, so 233. In the
    // Bfme2 row a leave at frame 500 is 100 s (1000), and a last beat at frame 10 is 2 s (20).
    // Silence compares each human's last heartbeat with the last frame seen: 1000 - 699 = 301 is
    // silent, while 1000 - 700 = 300 is not.
    static const std::vector<ResultCase> cases = {
        {"a quit leaves the other side", SageMagic::Generals, {human("Alpha"), human("Bravo")},
         [](SageBodyBuilder& b) { b.action(30, 0).action(60, 1).leave(900, 1).heartbeat(990, 0); },
         true, {0}, "one side remains", {{"", {}, "won"}, {"quit", 300, "lost"}}},
        {"a leave order with a false Boolean is a drop", SageMagic::Generals, {human("Alpha"), human("Bravo")},
         [](SageBodyBuilder& b) { b.leave(450, 1, false).heartbeat(500, 0); },
         true, {0}, "one side remains", {{"", {}, "won"}, {"dropped", 150, "lost"}}},
        {"a true Boolean is a quit", SageMagic::Generals, {human("Alpha"), human("Bravo")},
         [](SageBodyBuilder& b) { b.leave(450, 1, true); },
         true, {0}, "one side remains", {{"", {}, "won"}, {"quit", 150, "lost"}}},
        {"only the first leave counts", SageMagic::Generals, {human("Alpha"), human("Bravo")},
         [](SageBodyBuilder& b) { b.leave(300, 1, true).leave(600, 1, false).leave(900, 0); },
         true, {0}, "last side to leave", {{"quit", 300, "won"}, {"quit", 100, "lost"}}},
        {"heartbeats stopping 301 frames before the last are a silent leave", SageMagic::Generals,
         {human("Alpha"), human("Bravo")},
         [](SageBodyBuilder& b) { b.heartbeat(100, 1).heartbeat(699, 1).heartbeat(1000, 0); },
         true, {0}, "one side remains", {{"", {}, "won"}, {"silent", 233, "lost"}}},
        {"exactly 300 frames is no silence", SageMagic::Generals, {human("Alpha"), human("Bravo")},
         [](SageBodyBuilder& b) { b.heartbeat(700, 1).heartbeat(1000, 0); },
         false, {}, "several sides remain", {{"", {}, "unknown"}, {"", {}, "unknown"}}},
        {"a human with no heartbeat at all is silent when others beat past 300", SageMagic::Generals,
         {human("Alpha"), human("Bravo")},
         [](SageBodyBuilder& b) { b.heartbeat(301, 0); },
         true, {0}, "one side remains", {{"", {}, "won"}, {"silent", 0, "lost"}}},
        {"an observer is on no side and has no result", SageMagic::Generals,
         {human("Watcher", -1, -2), human("Alpha"), human("Bravo")},
         [](SageBodyBuilder& b) { b.leave(30, 0).leave(600, 2); },
         true, {1}, "one side remains", {{"quit", 10, ""}, {"", {}, "won"}, {"quit", 200, "lost"}}},
        {"a computer side that remains decides nothing", SageMagic::Generals,
         {human("Alpha", 0), SageSlot::computer('H', 1, 3, 1)},
         [](SageBodyBuilder& b) { b.leave(600, 0).action(610, 1); },
         false, {}, "computer side remains", {{"quit", 200, "unknown"}, {"", {}, "unknown"}}},
        {"a winning team names its computers too", SageMagic::Generals,
         {human("Alpha", 0), SageSlot::computer('E', 1, 3, 0), human("Bravo", 1)},
         [](SageBodyBuilder& b) { b.leave(600, 2); },
         true, {0, 1}, "one side remains", {{"", {}, "won"}, {"", {}, "won"}, {"quit", 200, "lost"}}},
        {"a team with a computer is never out", SageMagic::Generals,
         {human("Alpha", 0), SageSlot::computer('E', 1, 3, 0), human("Bravo", 1)},
         [](SageBodyBuilder& b) { b.leave(600, 0).leave(900, 2); },
         false, {}, "computer side remains", {{"quit", 200, "unknown"}, {"", {}, "unknown"}, {"quit", 300, "unknown"}}},
        {"two sides leaving at once is no result", SageMagic::Generals, {human("Alpha"), human("Bravo")},
         [](SageBodyBuilder& b) { b.leave(600, 0).leave(600, 1); },
         false, {}, "no side remains", {{"quit", 200, "unknown"}, {"quit", 200, "unknown"}}},
        {"the recorder leaving first loses", SageMagic::Generals, {human("Alpha"), human("Bravo")},
         [](SageBodyBuilder& b) { b.leave(300, 0).leave(330, 1); },
         true, {1}, "last side to leave", {{"quit", 100, "lost"}, {"quit", 110, "won"}}},
        {"a team is out when all its humans left", SageMagic::Generals,
         {human("A1", 0), human("A2", 0), human("B1", 1), human("B2", 1)},
         [](SageBodyBuilder& b) { b.leave(300, 2).leave(600, 3).action(700, 0); },
         true, {0, 1}, "one side remains",
         {{"", {}, "won"}, {"", {}, "won"}, {"quit", 100, "lost"}, {"quit", 200, "lost"}}},
        {"free for all: the one left playing wins", SageMagic::Generals,
         {human("Alpha"), human("Bravo"), human("Charlie")},
         [](SageBodyBuilder& b) { b.leave(300, 1).leave(600, 0); },
         true, {2}, "one side remains", {{"quit", 200, "lost"}, {"quit", 100, "lost"}, {"", {}, "won"}}},
        {"two sides still playing", SageMagic::Generals, {human("Alpha"), human("Bravo"), human("Charlie")},
         [](SageBodyBuilder& b) { b.leave(300, 1); },
         false, {}, "several sides remain", {{"", {}, "unknown"}, {"quit", 100, "lost"}, {"", {}, "unknown"}}},
        {"one side alone", SageMagic::Generals, {human("Alpha")},
         [](SageBodyBuilder& b) { b.action(30, 0); },
         false, {}, "single side", {{"", {}, "unknown"}}},
        {"BFME family: leave order and heartbeats of its own", SageMagic::Bfme2,
         {human("Alpha", 0, 3), human("Bravo", 1, 5)},
         [](SageBodyBuilder& b) { b.heartbeat(10, 1).heartbeat(400, 0).leave(500, 0); },
         true, {0}, "last side to leave", {{"quit", 1000, "won"}, {"silent", 20, "lost"}}},
    };
    return cases;
}

TEST(MatchFacts, LeavesAndResultsFollowTheStream) {
    // Each case gets its own body builder, so no two rows share orders.
    for (const ResultCase& c : resultCases()) {
        SCOPED_TRACE(c.what);
        SageBodyBuilder body(c.family);
        c.body(body);
        // The file name's extension matches the family the bytes were built for.
        const MatchFacts facts = factsOf(sageReplay(c.family, c.slots, body), nameOf(c.family));
        // A body that does not read whole would make the result checks meaningless, so the case
        // stops here.
        ASSERT_EQ(facts.Body, BodyStatus::Read);
        EXPECT_EQ(facts.Decided, c.decided);
        EXPECT_EQ(facts.Winners, c.winners);
        EXPECT_EQ(MatchReasonText(facts.Reason), c.reason);
        ASSERT_EQ(facts.Players.size(), c.players.size());
        for (std::size_t i = 0; i < c.players.size(); ++i) {
            SCOPED_TRACE(facts.Players[i].Name);
            EXPECT_EQ(LeaveKindText(facts.Players[i].Left), c.players[i].left);
            // The leave frame is converted with the game's frame rate; the value is empty for a
            // player with no leave.
            EXPECT_EQ(LeftAtTenths(facts, facts.Players[i]), c.players[i].leftAt);
            EXPECT_EQ(PlayerResultText(facts.Players[i].Result), c.players[i].result);
        }
    }
}

TEST(MatchFacts, CountsActionsApmFramesAndBeacons) {
    SageBodyBuilder body(SageMagic::Generals);
    // Heartbeats, leave orders and the other bookkeeping orders are no actions;
    // a beacon is; chunks of numbers that name nobody only move the clock.
    body.action(30, 0).action(60, 0).action(1830, 0).heartbeat(90, 0).chunk(100, 1092, 2).chunk(100, 27, 2);
    // The second beacon has empty text. It still counts as an action but yields no message, so
    // only one message is expected.
    body.beacon(900, 1, u"gg \u00e9").beacon(950, 1, u"").action(1200, 1).leave(1800, 1);
    // The action at frame 2000 comes after slot 1's leave at 1800 and still counts. The chunk at
    // frame 3600 sets the last frame.
    body.action(2000, 1).chunk(3600, 1049, 99);
    const MatchFacts facts =
        factsOf(sageReplay(SageMagic::Generals, {human("Alpha"), human("Bravo"), SageSlot::computer('H', 2, 3, -1)},
                           body));
    ASSERT_EQ(facts.Body, BodyStatus::Read);
    // 3600 frames at 30 a second is 120 s, shown as 1200 tenths.
    EXPECT_EQ(facts.Frames, 3600u);
    EXPECT_EQ(SecondsTenths(facts), 1200u);
    EXPECT_EQ(facts.Recorder, 0);
    ASSERT_EQ(facts.Players.size(), 3u);
    EXPECT_EQ(facts.Players[0].Actions, 3u);
    EXPECT_EQ(ApmTenths(facts, facts.Players[0]), 15u);  // 3 actions in 2 minutes
    EXPECT_EQ(facts.Players[1].Actions, 4u);              // two beacons, one move, one after leaving
    EXPECT_EQ(ApmTenths(facts, facts.Players[1]), 40u);   // up to his leave at one minute
    EXPECT_EQ(facts.Players[2].Actions, 0u);              // computers have none
    // Per-minute buckets: frames 30 and 60 fall in minute 0, and frame 1830 (61 s) falls in minute
    // 1.
    EXPECT_EQ(facts.Players[0].PerMinute,
              (std::vector<MinuteActions>{{0, 2}, {1, 1}}));
    ASSERT_EQ(facts.Messages.size(), 1u);
    EXPECT_EQ(facts.Messages[0].Frame, 900u);
    EXPECT_EQ(facts.Messages[0].Slot, 1);
    // The UTF-16 beacon text comes back as UTF-8.
    EXPECT_EQ(facts.Messages[0].Text, "gg \xc3\xa9");
}

// TenthsOf(a, b) gives a/b to one decimal place with halves rounding up, so 0.05 becomes 0.1 and
// 0.033 becomes 0.0. A zero divisor gives 0 and does not fail.
TEST(MatchFacts, OneDecimalRoundsHalvesUp) {
    EXPECT_EQ(TenthsOf(1, 20), 1u);   // 0.05
    EXPECT_EQ(TenthsOf(1, 30), 0u);   // 0.033
    EXPECT_EQ(TenthsOf(2, 30), 1u);   // 0.066
    EXPECT_EQ(TenthsOf(7, 0), 0u);
    EXPECT_EQ(TenthsText(3), "0.3");
    EXPECT_EQ(TenthsText(1200), "120.0");
}

TEST(MatchFacts, CustomHeroBlockOfTheBfmeFamilyIsStepped) {
    SageBodyBuilder body(SageMagic::Bfme2);
    body.action(10, 1).leave(50, 0);
    // The same body is wrapped once with an empty hero block and once with two entries. Identical
    // facts show the reader steps over the block whatever it holds.
    for (const std::vector<std::string>& blocks :
         {std::vector<std::string>{}, std::vector<std::string>{"hero of the first", "second's hero"}}) {
        const std::string bytes = SageReplayBuilder(SageMagic::Bfme2)
                                      .heroBlock(test::HeroBlock(2, blocks))
                                      .body(body.bytes())
                                      .build();
        const MatchFacts facts = factsOf(bytes, "game.BfME2Replay");
        ASSERT_EQ(facts.Body, BodyStatus::Read);
        EXPECT_EQ(facts.Frames, 50u);
        EXPECT_EQ(facts.Players[1].Actions, 1u);
        EXPECT_EQ(LeaveKindText(facts.Players[0].Left), "quit");
    }
}

// Where a body stops and why, for a file built whole and then cut or spoiled.
struct FaultCase {
    const char* what;
    std::string bytes;
    std::string name;
    BodyStatus status;
    // Byte offset where reading stopped; empty when the body read whole.
    std::optional<std::uint64_t> error;
    // Last frame reached before the stop.
    std::uint64_t frames;
};

std::vector<FaultCase> faultCases() {
    std::vector<FaultCase> cases;
    // Generals: two whole chunks, then what follows.
    SageBodyBuilder two(SageMagic::Generals);
    two.action(30, 0).action(60, 1);
    // A Generals file with an empty body, so its size is where the body begins. third is the
    // offset of the chunk appended after the two whole ones.
    const std::string head = SageReplayBuilder(SageMagic::Generals).body("").build();
    const std::string whole = head + two.bytes();
    const std::size_t third = whole.size();
    SageBodyBuilder next(SageMagic::Generals);
    // A third chunk at frame 90 with two argument pairs and 16 argument bytes. The 12-, 14- and
    // 20-byte cuts stop it in its head, its pair list and its arguments. Each cut reports the
    // chunk's start and frame 60, the last whole chunk's frame.
    next.chunk(90, 1049, 2, {{0, 1}, {6, 1}}, std::string(16, 'x'));
    const std::string chunk = next.bytes();
    cases.push_back({"chunk head cut", whole + chunk.substr(0, 12), "a.rep", BodyStatus::Truncated, third, 60});
    cases.push_back({"pair list cut", whole + chunk.substr(0, 14), "a.rep", BodyStatus::Truncated, third, 60});
    cases.push_back({"arguments cut", whole + chunk.substr(0, 20), "a.rep", BodyStatus::Truncated, third, 60});
    std::string badType = chunk;
    // Writes 11 into one byte of the chunk, which the case reads as an argument type. The reader
    // rejects it as Damaged, not Truncated, with the error at the chunk's start.
    badType[15] = 11;
    cases.push_back({"argument type 11", whole + badType, "a.rep", BodyStatus::Damaged, third, 60});
    // A file with no chunk reads whole with zero frames.
    cases.push_back({"no chunk", head, "a.rep", BodyStatus::Read, std::nullopt, 0});
    // Dropping the last header byte stops inside the fixed block, at the new end of the file.
    cases.push_back({"fixed block cut", head.substr(0, head.size() - 1), "a.rep", BodyStatus::Truncated,
                     head.size() - 1, 0});

    // C&C3: chunks, the end mark, the footer.
    const std::string cnc3Chunks = Cnc3Chunk(4) + Cnc3Chunk(9, 2, "payload");
    const auto cnc3 = [](const std::string& body, bool footer) {
        return SageReplayBuilder(SageMagic::Cnc3).footerFrames(footer ? std::optional<std::uint32_t>(9) : std::nullopt)
            .body(body)
            .build();
    };
    // Size of a file with no body and no footer, which is the offset of the first chunk. The +17
    // offsets below show that the empty chunk at frame 4 takes 17 bytes.
    const std::size_t cnc3Start = cnc3("", false).size();
    // Bytes after the end mark do not affect the read.
    cases.push_back({"C&C3 read to its end mark", cnc3(cnc3Chunks + Cnc3EndOfBody() + "tail", true), "a.CNC3Replay",
                     BodyStatus::Read, std::nullopt, 9});
    // With no end mark, a file that simply ends is Truncated. When footer bytes stand where the
    // mark should be, the file is Damaged; both stop after the chunks.
    cases.push_back({"C&C3 without end mark nor footer", cnc3(cnc3Chunks, false), "a.CNC3Replay",
                     BodyStatus::Truncated, cnc3Start + cnc3Chunks.size(), 9});
    cases.push_back({"C&C3 without end mark before its footer", cnc3(cnc3Chunks, true), "a.CNC3Replay",
                     BodyStatus::Damaged, cnc3Start + cnc3Chunks.size(), 9});
    cases.push_back({"C&C3 chunk type 5", cnc3(Cnc3Chunk(4) + Cnc3Chunk(5, 5), true), "a.CNC3Replay",
                     BodyStatus::Damaged, cnc3Start + 17, 4});
    // 7 goes where a zero must close the chunk. The error is at the first chunk, so no frame is
    // counted.
    cases.push_back({"C&C3 chunk not closed by zero", cnc3(Cnc3Chunk(4, 1, "abcd", 7) + Cnc3EndOfBody(), false),
                     "a.CNC3Replay", BodyStatus::Damaged, cnc3Start, 0});
    // Cutting two bytes off a file that ends with a chunk at frame 6 stops inside that chunk,
    // after the 17-byte first one.
    const std::string cut = cnc3(Cnc3Chunk(4) + Cnc3Chunk(6), false);
    cases.push_back({"C&C3 chunk cut", cut.substr(0, cut.size() - 2), "a.CNC3Replay", BodyStatus::Truncated,
                     cnc3Start + 17, 4});

    // Forged Alliance.
    ForgedAllianceBuilder fa;
    // Offset of the first operation. Advance(5) is 7 bytes long, so ops + 7 is where the operation
    // after it begins, and the frame count stays at 5.
    const std::size_t ops = fa.headerSize();
    const std::string advance = ForgedAllianceBuilder::Advance(5);
    const auto faWith = [&](const std::string& more) {
        return ForgedAllianceBuilder().operations(advance + more).build();
    };
    cases.push_back({"operations to the end", faWith(ForgedAllianceBuilder::SetSource(0)), "a.scfareplay",
                     BodyStatus::Read, std::nullopt, 5});
    // A three-byte operation head the reader must reject for its length.
    cases.push_back({"operation length below 3", faWith(std::string("\x0c\x02\x00", 3)), "a.scfareplay",
                     BodyStatus::Damaged, ops + 7, 5});
    cases.push_back({"operation type 24", faWith(ForgedAllianceBuilder::Operation(24, "")), "a.scfareplay",
                     BodyStatus::Damaged, ops + 7, 5});
    cases.push_back({"advance of the wrong length", faWith(ForgedAllianceBuilder::Operation(0, "abc")),
                     "a.scfareplay", BodyStatus::Damaged, ops + 7, 5});
    cases.push_back({"source of the wrong length", faWith(ForgedAllianceBuilder::Operation(1, "ab")), "a.scfareplay",
                     BodyStatus::Damaged, ops + 7, 5});
    // Only the first five bytes of a 7-byte advance, which is Truncated, not Damaged.
    cases.push_back({"operation cut", faWith(ForgedAllianceBuilder::Advance(3).substr(0, 5)), "a.scfareplay",
                     BodyStatus::Truncated, ops + 7, 5});
    cases.push_back({"operation head cut", faWith("\x0c\x05"), "a.scfareplay", BodyStatus::Truncated, ops + 7, 5});
    const std::string header = fa.build();
    // Cutting two bytes from the header leaves no operations. The error is at the new end, and no
    // frame is read.
    cases.push_back({"header cut", header.substr(0, ops - 2), "a.scfareplay", BodyStatus::Truncated, ops - 2, 0});
    return cases;
}

TEST(MatchFacts, BodiesStopWhereTheyCannotGoOn) {
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.what);
        const MatchFacts facts = factsOf(c.bytes, c.name);
        // Compares the status texts, so a failure prints readable names.
        EXPECT_EQ(BodyStatusText(facts.Body), BodyStatusText(c.status));
        EXPECT_EQ(facts.BodyError, c.error);
        EXPECT_EQ(facts.Frames, c.frames);
    }
}

TEST(MatchFacts, RatingMarkersAreLeftOutOnlyWhenTheBodyReadsWholeWithout) {
    SageBodyBuilder body(SageMagic::Generals);
    body.action(30, 0).leave(60, 1);
    const std::string bytes = SageReplayBuilder(SageMagic::Generals).body(body.bytes()).build();
    // The six bytes after the body are set aside as rating markers because the body before them
    // reads whole, ending with the leave at frame 60.
    const MatchFacts rated = factsOf(bytes + "R05R10");
    EXPECT_EQ(rated.Body, BodyStatus::Read);
    EXPECT_EQ(rated.Frames, 60u);
    // Cut before its markers, the file is read whole and the markers are bytes of the body.
    const MatchFacts cut = factsOf(bytes.substr(0, bytes.size() - 3) + "R05");
    EXPECT_EQ(cut.Body, BodyStatus::Truncated);
    EXPECT_EQ(cut.BodyError, bytes.size() - 13);  // the leave order, whose pair count is now '5'
    // Only the action at frame 30 is read before the stop.
    EXPECT_EQ(cut.Frames, 30u);
}

TEST(MatchFacts, ForgedAllianceArmiesSourcesAndChat) {
    using B = ForgedAllianceBuilder;
    std::vector<FaArmy> armies = {FaArmy::person("Alpha", 0, 2.0f), FaArmy::person("Bravo", 1, 3.0f),
                                  FaArmy::computer("Cyborg", "adaptive", 3.0f), FaArmy::person("Civil", 255),
                                  FaArmy::person("Dan", 2, std::nullopt)};
    armies[3].human = false;  // neither human nor a computer: not listed
    // Frames advance 100 + 500 + 600 = 1200. Slot 0 gets both actions before the first chat. The
    // chat sent while source 1 is set is not kept, and neither is the notify one, so one message
    // stays, at frame 100. Slot 1's single action comes after the leave marks and still counts.
    // The action under source 7 belongs to no listed army.
    const std::string ops = B::SetSource(0) + B::Action() + B::Advance(100) + B::Action(19) +
                            B::Chat("Alpha", "hello", "all") + B::SetSource(1) + B::Chat("Alpha", "hello", "all") +
                            B::Chat("Bravo", "notice", "notify") + B::Advance(500) + B::SourceLeft() + B::SourceLeft() +
                            B::Action() + B::SetSource(7) + B::Action() + B::Advance(600);
    const MatchFacts facts = factsOf(B().armies(armies).operations(ops).build(), "x.SCFAReplay");
    ASSERT_EQ(facts.Body, BodyStatus::Read);
    EXPECT_EQ(facts.Game, kSUPCOM);
    EXPECT_EQ(facts.Frames, 1200u);
    // This format sets no recorder, so the field stays empty.
    EXPECT_FALSE(facts.Recorder.has_value());
    ASSERT_EQ(facts.Players.size(), 4u);
    EXPECT_EQ(facts.Players[0].Slot, 0);
    EXPECT_EQ(facts.Players[0].Team, 0);
    EXPECT_EQ(facts.Players[0].Actions, 2u);
    EXPECT_EQ(facts.Players[1].Team, 1);
    EXPECT_EQ(facts.Players[1].Actions, 1u);
    // A leave at frame 600 gives 600 tenths here, so one frame of this format is a tenth of a
    // second.
    EXPECT_EQ(LeftAtTenths(facts, facts.Players[1]), 600u);
    EXPECT_FALSE(facts.Players[2].Human);
    EXPECT_EQ(facts.Players[2].Name, "Cyborg");
    // The army at index 3 is not listed, so the last player keeps slot 4, and his team is -1.
    EXPECT_EQ(facts.Players[3].Slot, 4);
    EXPECT_EQ(facts.Players[3].Team, -1);
    ASSERT_EQ(facts.Messages.size(), 1u);
    EXPECT_EQ(facts.Messages[0].Slot, 0);
    EXPECT_EQ(facts.Messages[0].Text, "hello");
    EXPECT_EQ(facts.Messages[0].Frame, 100u);
    // Bravo's team still has its computer: nobody is proven the winner.
    EXPECT_FALSE(facts.Decided);
    EXPECT_EQ(MatchReasonText(facts.Reason), "computer side remains");
}

TEST(MatchFacts, ForgedAllianceHeaderFaultsLeaveNoPlayers) {
    ForgedAllianceBuilder bad;
    // An army table whose "Human" key is followed by a value byte the reader rejects.
    bad.rawArmyTable(1, test::LuaTable({{test::LuaText("Human"), std::string("\x07", 1)}}));
    const std::string bytes = bad.build();
    const MatchFacts facts = factsOf(bytes, "x.scfareplay");
    EXPECT_EQ(facts.Body, BodyStatus::Damaged);
    // find gives the start of "Human", and +6 steps past the key and its terminator to the
    // rejected byte.
    EXPECT_EQ(facts.BodyError, bytes.find(std::string("Human\0\x07", 7)) + 6);
    // No player is kept from a damaged header.
    EXPECT_TRUE(facts.Players.empty());

    ForgedAllianceBuilder notTable;
    // An army table that is plain text instead of a table is also Damaged.
    notTable.rawArmyTable(0, test::LuaText("army"));
    const std::string plain = notTable.build();
    EXPECT_EQ(factsOf(plain, "x.scfareplay").Body, BodyStatus::Damaged);

    // A table nested a million deep is walked without recursion.
    ForgedAllianceBuilder deep;
    deep.rawArmyTable(0, std::string(1'000'000, '\x04') + std::string(1'000'000, '\x05'));
    const MatchFacts nested = factsOf(deep.build(), "x.scfareplay");
    EXPECT_EQ(nested.Body, BodyStatus::Damaged);  // a table as a key needs a value: the 5 that follows cannot be one
}

TEST(MatchFacts, GamesWhoseStreamIsNotReadSaySo) {
    // A header with no body still identifies its game.
    const std::string bytes = SageReplayBuilder(SageMagic::Generals).build();
    EXPECT_EQ(factsOf("not a replay at all").Body, BodyStatus::NotAReplay);
    const MatchFacts supcom = factsOf(test::SupComReplayBuilder().build(), "x.SupremeCommanderReplay");
    // This format's stream is not read, but the game is still named.
    EXPECT_EQ(supcom.Body, BodyStatus::NotRead);
    EXPECT_EQ(supcom.Game, kSUPCOM);
    EXPECT_EQ(factsOf(bytes).Game, kZH);
}

TEST(MatchFacts, ResultLineAndLeaveLineForPeople) {
    SageBodyBuilder body(SageMagic::Generals);
    // 22620 frames at 30 a second is 754 s, printed as 12:34.
    body.leave(22620, 1);
    const MatchFacts facts = factsOf(sageReplay(SageMagic::Generals, {human("Alpha"), human("Bravo")}, body));
    EXPECT_EQ(MatchResultLine(facts), "Won: Alpha \u2014 one side remains");
    EXPECT_EQ(LeaveLine(facts, facts.Players[1]), "Left at 12:34 (quit)");
    // 3723 s is 1 h 2 min 3 s. With hours present, minutes and seconds take two digits each.
    EXPECT_EQ(ClockText(3723), "1:02:03");
    // A copy with only Decided and Reason changed shows the line follows those two fields.
    MatchFacts open = facts;
    open.Decided = false;
    open.Reason = MatchReason::SeveralSidesRemain;
    EXPECT_EQ(MatchResultLine(open), "Result unknown: several sides remain");
}

}  // namespace
}  // namespace vx
