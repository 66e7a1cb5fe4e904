// The library's second pass and what it serves: each replay's body read
// once (and again after a change, a stop or a reader's change), searches by
// result, APM and real length that give what reading the files gives, and
// statistics with results that equal a plain count over the files.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include <nlohmann/json.hpp>

#include "library/BodyFacts.h"
#include "library/LibraryChoices.h"
#include "library/LibraryFixture.h"
#include "library/LibraryQuery.h"
#include "library/LibraryStats.h"
#include "library/QueryArguments.h"
#include "library/Sqlite.h"
#include "library/WalkOrderKey.h"
#include "core/Text.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "replays/match/ReadMatch.h"

namespace vx {
namespace {

using namespace libtest;
using test::SageBodyBuilder;

// A body of two players: both act (a and b actions a second, on even
// seconds), and the loser (0 or 1; -1 nobody) quits halfway, the other
// playing on to the end.
std::string fought(int loser, int a, int b, int seconds = 200) {
    // Frames run at 30 a second, so second 7 is frame 210. With 200 seconds and loser 1, player 1
    // leaves at second 100 (frame 3000) and adds nothing after that, while player 0 plays on to
    // second 199.
    SageBodyBuilder body(SageMagic::Generals);
    for (int second = 0; second < seconds; ++second) {
        const auto frame = static_cast<std::uint32_t>(second * 30);
        for (std::size_t p = 0; p < 2; ++p) {
            if (loser == static_cast<int>(p) && second > seconds / 2) continue;
            if (loser == static_cast<int>(p) && second == seconds / 2) {
                body.leave(frame, p);
                continue;
            }
            if (second % 2 == 0) body.heartbeat(frame, p);
            const int actions = second % 2 == 0 ? (p == 0 ? a : b) : 0;
            // The k-th action of a second lands k frames after that second's first frame, so a=3
            // fills frames 0, 1 and 2 of second 0. Odd seconds carry no actions and no heartbeat.
            for (int k = 0; k < actions; ++k) body.action(frame + static_cast<std::uint32_t>(k), p);
        }
    }
    return body.bytes();
}

// Only the prefix is compared, so "Alpha{3}" gets Alpha's uid. Every name that starts with neither
// Alpha nor Beta gets the third uid.
std::string uidOf(const std::string& name) {
    if (name.rfind("Alpha", 0) == 0) return "0A000001";
    if (name.rfind("Beta", 0) == 0) return "0B000002";
    return "0C000003";
}

// Zero Hour factions: 2 USA, 3 China, 4 GLA.
std::string game(const std::string& a, int factionA, const std::string& b, int factionB, SageDate date,
                 std::optional<std::string> body) {
    SageReplayBuilder r(SageMagic::Generals);
    r.withSlots({SageSlot::human(a, 1, factionA, 0, uidOf(a)), SageSlot::human(b, 2, factionB, 1, uidOf(b))})
        .date(date);
    // With std::nullopt the builder is given no body. The tests use this for replays whose result
    // must stay unknown.
    if (body) r.body(*body);
    return r.build();
}

// One replay as a plain reading of the file gives it.
struct PlainReplay {
    std::string path;
    ReplayRead read;
    BodyFacts body;
    MatchFacts facts;
};

// Reads each file in three steps: its header, then match facts from the header's summary, then
// body facts from those match facts. A file whose header is not valid is dropped, so the expected
// results hold only readable replays.
std::vector<PlainReplay> readPlainly(const std::vector<fs::path>& files) {
    ReplayContext ctx(catalogue());
    std::vector<PlainReplay> out;
    for (const fs::path& f : files) {
        PlainReplay p;
        p.path = f.string();
        p.read = ReadReplay(ctx, p.path, 0);
        if (!p.read.valid()) continue;
        p.facts = ReadMatchFile(p.path, p.read.summary);
        p.body = BodyFactsOf(p.facts);
        out.push_back(std::move(p));
    }
    return out;
}

std::uint64_t meanTenths(std::uint64_t sum, std::uint64_t count) {
    // This is a mean in tenths, rounded half up: a sum of 7 over 2 gives (14 + 2) / 4 = 4. A count
    // of zero gives 0 instead of a division by zero.
    return count == 0 ? 0 : (2 * sum + count) / (2 * count);
}

std::string monthOf(const ReplaySummary& s) {
    const auto day = PlayedDay(s);
    if (!day) return {};
    char text[16];
    // The played day is a yyyymmdd number: 20240302 gives 2024 and 3, so "2024-03". With no day
    // the month is empty, and the replay goes into no month table.
    std::snprintf(text, sizeof text, "%04d-%02d", *day / 10000, (*day / 100) % 100);
    return text;
}

// The statistics counted the plain way: each replay read, in played order.
LibraryStats plainStats(std::vector<PlainReplay> replays, const StatsRequest& r, const ListedUids& listed) {
    LibraryStats st;
    // The sort is stable and keyed on the played key, so streaks follow played order and replays
    // with equal keys keep file order.
    std::stable_sort(replays.begin(), replays.end(), [](const PlainReplay& a, const PlainReplay& b) {
        return PlayedSortKey(a.read.summary) < PlayedSortKey(b.read.summary);
    });
    const GameCatalogue& games = catalogue();
    // Slots of kind 'X' never match. A uid in the request is used before a name and is compared
    // ignoring case, so "0b000002" finds "0B000002". Otherwise names are compared through
    // PlayerNameKey.
    auto isHim = [&](const PlayerSlot& p) {
        if (p.Kind == 'X') return false;
        if (r.uid) return !p.Uid.empty() && text::iequals(p.Uid, *r.uid);
        return PlayerNameKey(p.Name) == PlayerNameKey(*r.name);
    };
    std::uint64_t apmSum = 0, apmCount = 0;
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> apmBy;
    std::size_t winRun = 0, lossRun = 0;
    for (const PlainReplay& rep : replays) {
        const ReplaySummary& s = rep.read.summary;
        // Replays of a game not listed in the request are left out of every count.
        if (std::find(r.games.begin(), r.games.end(), s.Game) == r.games.end()) continue;
        const GameClass& g = games[s.Game];
        int me = -1;
        // When one player is asked for, the first matching slot is his, and a replay with no
        // matching slot is left out entirely.
        if (r.onePlayer()) {
            for (std::size_t i = 0; i < s.Players.size() && me < 0; ++i) {
                if (isHim(s.Players[i])) me = static_cast<int>(i);
            }
            if (me < 0) continue;
        }
        ++st.games;
        // A negative length adds 0 seconds.
        st.seconds += std::max(0, s.Length);
        const std::string map = MapName(s);
        const std::string month = monthOf(s);
        ++st.maps[map];
        if (!month.empty()) ++st.months[month];
        // A replay is flagged once, however many listed players it holds. Only 'H' slots whose uid
        // is neither empty nor "0" are looked up, keyed by the replay's game and the upper-cased
        // uid.
        bool flagged = false;
        for (const PlayerSlot& p : s.Players) {
            const std::pair<int, std::string> who{s.Game, text::toUpper(p.Uid)};
            if (p.Kind == 'H' && !p.Uid.empty() && p.Uid != "0" &&
                std::find(listed.begin(), listed.end(), who) != listed.end()) {
                flagged = true;
            }
        }
        st.flagged += flagged ? 1 : 0;
        // No body read gives Unknown; a body read with no result for the slot gives None.
        auto resultOf = [&](std::size_t slot) {
            return rep.body.read ? rep.body.results[slot].value_or(PlayerResult::None) : PlayerResult::Unknown;
        };
        // An APM exists only when the body was read and its actions are known.
        auto apmOf = [&](std::size_t slot) -> std::optional<std::uint64_t> {
            if (!rep.body.read || !rep.body.actionsKnown) return std::nullopt;
            return rep.body.apmTenths[slot];
        };
        // Without one player, each replay counts as decided or undecided. Each non-'X' slot adds
        // to its faction's count and win/loss. An 'H' slot with a faction other than -2 and a
        // known APM feeds both the overall APM and its faction's APM.
        if (!r.onePlayer()) {
            (rep.body.read && rep.body.decided ? st.decided : st.undecided) += 1;
            for (std::size_t i = 0; i < s.Players.size(); ++i) {
                const PlayerSlot& p = s.Players[i];
                if (p.Kind == 'X') continue;
                const std::string faction = g.factionName(p.Faction);
                ++st.factions[faction];
                WinLoss& wl = st.factionResults[faction];
                wl.wins += resultOf(i) == PlayerResult::Won ? 1 : 0;
                wl.losses += resultOf(i) == PlayerResult::Lost ? 1 : 0;
                if (p.Kind == 'H' && p.Faction != -2 && apmOf(i)) {
                    apmSum += *apmOf(i);
                    ++apmCount;
                    apmBy[faction].first += *apmOf(i);
                    ++apmBy[faction].second;
                }
            }
            continue;
        }
        const auto slot = static_cast<std::size_t>(me);
        const PlayerSlot& him = s.Players[slot];
        const std::string faction = g.factionName(him.Faction);
        ++st.factions[faction];
        const PlayerResult result = resultOf(slot);
        const bool won = result == PlayerResult::Won;
        const bool lost = result == PlayerResult::Lost;
        (won ? st.wins : lost ? st.losses : st.unknown) += 1;
        // One result lands in several tables: his faction, the map, the month when known, and then
        // each opponent's table.
        std::vector<WinLoss*> tables = {&st.factionResults[faction], &st.mapResults[map]};
        if (!month.empty()) tables.push_back(&st.monthResults[month]);
        for (std::size_t i = 0; i < s.Players.size(); ++i) {
            const PlayerSlot& p = s.Players[i];
            if (p.Kind != 'H' || isHim(p)) continue;
            // Another 'H' slot on his team is a teammate only when his team is 0 or above. So with
            // his team at -1, every other 'H' slot is an opponent.
            if (him.Team >= 0 && p.Team == him.Team) {
                ++st.teammates[p.Name];
            } else {
                ++st.opponents[p.Name];
                tables.push_back(&st.opponentResults[p.Name]);
            }
        }
        for (WinLoss* wl : tables) {
            wl->wins += won ? 1 : 0;
            wl->losses += lost ? 1 : 0;
        }
        // Each streak restarts on any other result, so an unknown game breaks both. Won, lost,
        // won, won, unknown gives a longest win run of 2 and a longest loss run of 1.
        winRun = won ? winRun + 1 : 0;
        lossRun = lost ? lossRun + 1 : 0;
        st.longestWins = std::max(st.longestWins, winRun);
        st.longestLosses = std::max(st.longestLosses, lossRun);
        if (const auto apm = apmOf(slot)) {
            apmSum += *apm;
            ++apmCount;
            if (!month.empty()) {
                apmBy[month].first += *apm;
                ++apmBy[month].second;
            }
        }
    }
    // The mean APM stays empty when no slot had an APM.
    if (apmCount > 0) st.apmTenths = meanTenths(apmSum, apmCount);
    for (const auto& [key, sc] : apmBy) {
        (r.onePlayer() ? st.apmMonthsTenths : st.apmFactionsTenths)[key] = meanTenths(sc.first, sc.second);
    }
    return st;
}

class LibraryResultsTest : public LibraryTest {};

TEST_F(LibraryResultsTest, StatisticsWithResultsEqualAPlainCount) {
    // These dates put files 1 to 6 in played order, with files 3 and 4 sharing a date.
    const SageDate march{2024, 3, 2, 5, 21, 7, 9};
    const SageDate marchLater{2024, 3, 9, 6, 18, 0, 0};
    const SageDate april{2024, 4, 2, 9, 10, 0, 0};
    const SageDate aprilLater{2024, 4, 3, 2, 20, 0, 0};
    const SageDate may{2024, 5, 1, 3, 12, 0, 0};
    // Alpha: won, lost, won (as "Alpha{3}" in slot 1), won, unknown (no body).
    const std::vector<std::pair<std::string, std::string>> files = {
        {"1.rep", game("Alpha", 4, "Beta", 3, march, fought(1, 3, 1))},
        {"2.rep", game("Alpha", 4, "Gamma", 2, marchLater, fought(0, 1, 2))},
        {"3.rep", game("Beta", 2, "Alpha{3}", 3, april, fought(0, 2, 4))},
        {"4.rep", game("Beta", 4, "Gamma", 2, april, std::nullopt)},
        {"5.rep", game("Alpha", 4, "Gamma", 3, aprilLater, fought(1, 5, 1))},
        {"6.rep", game("Alpha", 4, "Beta", 3, may, std::nullopt)},
    };
    std::vector<fs::path> paths;
    for (const auto& [name, bytes] : files) {
        test::TempDir::writeTo(root / name, bytes);
        paths.push_back(root / name);
    }
    auto index = open();
    index->addFolder(root);
    index->refresh(NoWork());
    // refresh reads headers only, so no result is known until readBodies runs.
    EXPECT_EQ(index->resultsKnown().known, 0u);
    const ResultsKnown known = index->readBodies(NoWork());
    // All six files count as known, including the two that have no body.
    EXPECT_EQ(known.known, 6u);
    EXPECT_EQ(known.games, 6u);
    // Gamma is on a list.
    const ListedUids listed = {{kZH, "0C000003"}, {kCNC3, "0A000001"}};
    const std::vector<PlainReplay> plain = readPlainly(paths);

    StatsRequest alpha;
    alpha.games = {kZH};
    alpha.name = "alpha";
    const LibraryStats s = ComputeLibraryStats(*index, catalogue(), alpha, listed);
    // What the fixture was made to hold.
    EXPECT_EQ(s.games, 5u);
    EXPECT_EQ((std::array{s.wins, s.losses, s.unknown}), (std::array<std::size_t, 3>{3, 1, 1}));
    EXPECT_EQ(s.winRateTenths(), 750u);
    EXPECT_EQ(s.longestWins, 2u);
    EXPECT_EQ(s.longestLosses, 1u);
    EXPECT_EQ(s.flagged, 2u);
    EXPECT_EQ(s.opponentResults, (std::map<std::string, WinLoss>{{"Beta", {2, 0}}, {"Gamma", {1, 1}}}));
    // Alpha plays faction 4 in files 1, 2 and 5 (won, lost, won) and in file 6 (unknown), and
    // faction 3 in file 3 (won).
    EXPECT_EQ(s.factionResults, (std::map<std::string, WinLoss>{{"GLA", {2, 1}}, {"China", {1, 0}}}));
    EXPECT_EQ(s.monthResults,
              (std::map<std::string, WinLoss>{{"2024-03", {1, 1}}, {"2024-04", {2, 0}}, {"2024-05", {0, 0}}}));
    ASSERT_TRUE(s.apmTenths.has_value());
    // A replay that ends after its header has a body of no time: read, 0 APM.
    EXPECT_EQ(s.apmMonthsTenths.at("2024-05"), 0u);
    // And the same as counting over the files.
    EXPECT_EQ(s, plainStats(plain, alpha, listed));

    StatsRequest byUid;
    byUid.games = {kZH, kCCG};
    // The uid is in lower case on purpose, since uids match ignoring case.
    byUid.uid = "0b000002";
    EXPECT_EQ(ComputeLibraryStats(*index, catalogue(), byUid, listed), plainStats(plain, byUid, listed));
    StatsRequest everybody;
    everybody.games = {kZH};
    const LibraryStats all = ComputeLibraryStats(*index, catalogue(), everybody, listed);
    // Files 1, 2, 3 and 5 have bodies with a quitter, while files 4 and 6 have no body. Gamma's
    // three files are the flagged ones.
    EXPECT_EQ(all.decided, 4u);
    EXPECT_EQ(all.undecided, 2u);
    EXPECT_EQ(all.flagged, 3u);
    EXPECT_EQ(all, plainStats(plain, everybody, listed));
    StatsRequest nobody;
    nobody.games = {kZH};
    nobody.name = "Zed";
    const LibraryStats none = ComputeLibraryStats(*index, catalogue(), nobody, listed);
    EXPECT_EQ(none.games, 0u);
    // With no games, the win rate and mean APM stay empty rather than 0.
    EXPECT_FALSE(none.winRateTenths().has_value());
    EXPECT_FALSE(none.apmTenths.has_value());

    // The command line: the keys of before, unchanged, and the new ones beside them.
    const CliRun cli = lib({"stats", "--game", "ZH", "--player", "Alpha", "--json"});
    ASSERT_EQ(cli.status, 0) << cli.err;
    const auto j = nlohmann::json::parse(cli.out);
    EXPECT_EQ(j["Games"], 5);
    // Plain counts include unknown games too, so faction 4 has four files here.
    EXPECT_EQ(j["Factions"], (nlohmann::json{{"GLA", 4}, {"China", 1}}));
    EXPECT_EQ(j["Opponents"], (nlohmann::json{{"Beta", 3}, {"Gamma", 2}}));
    EXPECT_EQ(j["Months"], (nlohmann::json{{"2024-03", 2}, {"2024-04", 2}, {"2024-05", 1}}));
    EXPECT_EQ(j["Flagged"], 0);  // no lists in this program folder
    EXPECT_EQ(j["Results"]["Wins"], 3);
    EXPECT_EQ(j["Results"]["Losses"], 1);
    EXPECT_EQ(j["Results"]["Unknown"], 1);
    EXPECT_EQ(j["Results"]["WinRate"].dump(), "75.0");
    EXPECT_EQ(j["Results"]["Opponents"]["Gamma"], (nlohmann::json{{"Wins", 1}, {"Losses", 1}}));
    // Every fixture replay has the same map, so this one map holds all of Alpha's wins and losses.
    EXPECT_EQ(j["Results"]["Maps"]["tournament island"], (nlohmann::json{{"Wins", 3}, {"Losses", 1}}));
    EXPECT_EQ(j["Streaks"], (nlohmann::json{{"Wins", 2}, {"Losses", 1}}));
    // The JSON average is the tenths value divided by ten.
    EXPECT_EQ(j["Apm"]["Average"].get<double>(), static_cast<double>(*s.apmTenths) / 10.0);
    EXPECT_EQ(j["Apm"]["Months"].size(), 3u);
    // With one player the JSON has ten top-level keys.
    EXPECT_EQ(j.size(), 10u);
    const auto everybodyJson = nlohmann::json::parse(lib({"stats", "--game", "ZH", "--json"}).out);
    EXPECT_EQ(everybodyJson["Results"]["Decided"], 4);
    EXPECT_EQ(everybodyJson["Results"]["Undecided"], 2);
    EXPECT_TRUE(everybodyJson["Results"]["Factions"].contains("GLA"));
    EXPECT_TRUE(everybodyJson["Apm"].contains("Factions"));
    // Streaks exist only when one player is asked for.
    EXPECT_TRUE(everybodyJson["Streaks"].is_null());
    const auto nobodyJson = nlohmann::json::parse(lib({"stats", "--player", "Zed", "--json"}).out);
    // With no games, the win rate and the average come out as null.
    EXPECT_TRUE(nobodyJson["Results"]["WinRate"].is_null());
    EXPECT_TRUE(nobodyJson["Apm"]["Average"].is_null());
    // The plain form says the same for reading.
    const CliRun text = lib({"stats", "--game", "ZH", "--player", "Alpha"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Won: 3, lost: 1, result unknown: 1\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Win rate: 75.0%\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  Gamma: 2 games, 1 won, 1 lost\n"), std::string::npos) << text.out;
}

// Random trees of replays with random bodies (players who act, quit or drop,
// games without a body, computers, observers): a library search with the
// body's criteria gives what reading every file and its body gives.
TEST_F(LibraryResultsTest, SearchesByResultApmAndLengthGiveWhatTheFilesGive) {
    // The fixed seed makes every round, file and query the same on each run.
    std::mt19937 random(31);
    auto pick = [&random](const auto& list) { return list[random() % list.size()]; };
    const std::vector<std::string> names = {"Alpha", "beta", "Gamma{2}", "\xc3\xa9" "cho", "\xc3\x89" "CHO", "zed"};
    const std::vector<std::string> uids = {"0A000001", "0B0000FF", "0500AB01", "0"};
    auto replay = [&]() -> std::pair<std::string, std::string> {
        const bool bfme = random() % 3 == 0;
        const SageMagic magic = bfme ? SageMagic::Bfme2 : SageMagic::Generals;
        std::vector<SageSlot> slots;
        const int count = 1 + static_cast<int>(random() % 4);
        std::vector<bool> human;
        for (int i = 0; i < count; ++i) {
            // Faction -2 is an observer.
            const int faction = random() % 6 == 0 ? -2 : static_cast<int>(random() % 5) - 1;
            const int team = static_cast<int>(random() % 3) - 1;
            human.push_back(random() % 4 != 0);
            if (human.back()) {
                slots.push_back(SageSlot::human(pick(names), i, faction, team, pick(uids)));
            } else {
                // Computer slots never take -2, because the faction is clamped to -1.
                slots.push_back(SageSlot::computer('E', i, std::max(faction, -1), team));
            }
        }
        SageReplayBuilder b(magic);
        b.withSlots(slots).seed(static_cast<std::int32_t>(random() % 1000));
        // About one replay in five gets no body.
        if (random() % 5 != 0) {
            SageBodyBuilder body(magic);
            const int seconds = 20 + static_cast<int>(random() % 400);
            std::vector<int> leaveAt(slots.size(), -1);
            for (std::size_t p = 0; p < slots.size(); ++p) {
                // Each human quits with even odds, at a random second within the body.
                if (human[p] && random() % 2 == 0) leaveAt[p] = static_cast<int>(random() % seconds);
            }
            // Frames per second depend on the replay kind: 5 when bfme is set, 30 otherwise.
            const int perSecond = bfme ? 5 : 30;
            for (int second = 0; second < seconds; ++second) {
                const auto frame = static_cast<std::uint32_t>(second * perSecond);
                for (std::size_t p = 0; p < slots.size(); ++p) {
                    if (!human[p] || (leaveAt[p] >= 0 && second > leaveAt[p])) continue;
                    if (second == leaveAt[p]) {
                        // std::optional(false) is passed only when bfme is false, and then for
                        // half of the leavers. Every other leave passes nullopt.
                        body.leave(frame, p, bfme || random() % 2 ? std::nullopt : std::optional(false));
                        continue;
                    }
                    if (second % 3 == 0) body.heartbeat(frame, p);
                    const auto actions = random() % 4;
                    for (std::uint32_t k = 0; k < actions; ++k) body.action(frame, p);
                }
            }
            b.body(body.bytes());
        }
        return {b.build(), bfme ? ".BfME2Replay" : ".rep"};
    };

    for (int round = 0; round < 4; ++round) {
        test::TempDir tree;
        const std::vector<fs::path> roots = {tree.path() / "one", tree.path() / "two"};
        std::vector<fs::path> files;
        for (int i = 0; i < 50; ++i) {
            // Files go to either root, a third of them into sub/. Each is named by its index, so
            // no two collide.
            const fs::path& base = roots[random() % 2];
            const std::string rel = (random() % 3 == 0 ? "sub/" : "") + std::string("r") + std::to_string(i);
            auto [bytes, extension] = replay();
            files.push_back(base / (rel + extension));
            test::TempDir::writeTo(files.back(), bytes);
        }
        test::TempDir programFolder;
        auto index = ReplayLibrary::Open(programFolder.path(), catalogue()).library;
        ASSERT_TRUE(index);
        for (const fs::path& r : roots) index->addFolder(r);
        index->refresh(NoWork());
        index->readBodies(NoWork(), 2);
        // The plain reading uses the very same files, so both sides see the same bytes.
        const std::vector<PlainReplay> plain = readPlainly(files);

        for (int q = 0; q < 40; ++q) {
            std::vector<std::string> args = {"--game", "ZH", "--game", "BFME2"};
            const int what = static_cast<int>(random() % 5);
            // what forces one criterion into each query, and each other criterion joins by chance,
            // so queries mix them.
            if (what == 0 || random() % 4 == 0) {
                args.insert(args.end(), {"--result", pick(std::vector<std::string>{"won", "lost", "unknown"})});
                if (random() % 2) {
                    args.insert(args.end(), {"--player", pick(std::vector<std::string>{"*a*", "alpha", "?cho", "*"})});
                } else {
                    args.insert(args.end(), {"--uid-any", pick(uids)});
                }
            }
            if (what == 1 || random() % 4 == 0) {
                args.insert(args.end(), {random() % 2 ? "--min-apm" : "--max-apm",
                                         std::to_string(random() % 200) + "." + std::to_string(random() % 10)});
            }
            if (what == 2 || random() % 4 == 0) {
                args.insert(args.end(), {random() % 2 ? "--min-real-length" : "--max-real-length",
                                         std::to_string(random() % 400)});
            }
            if (what == 3 || random() % 5 == 0) args.insert(args.end(), {"--players", std::to_string(1 + random() % 4)});
            if (what == 4 || random() % 5 == 0) args.push_back("--hide-single-human");
            std::string line;
            for (const std::string& a : args) line += a + " ";
            std::string why;
            const auto query = QueryFromArguments(args, catalogue(), &why);
            ASSERT_TRUE(query) << line << why;
            // A saved search keeps every criterion.
            EXPECT_EQ(QueryFromArguments(QueryToArguments(*query, catalogue()), catalogue()).has_value(), true);
            EXPECT_EQ(QueryToArguments(*QueryFromArguments(QueryToArguments(*query, catalogue()), catalogue()),
                                       catalogue()),
                      QueryToArguments(*query, catalogue()))
                << line;

            std::vector<std::pair<std::string, std::string>> expected;  // (order key, path)
            for (const PlainReplay& p : plain) {
                if (!MatchesLibraryQuery(*query, p.read, catalogue(), &p.body)) continue;
                const fs::path path(p.path);
                // A path belongs to root one when it starts with that root's text, else to root
                // two. The two root names share no prefix, so this split is exact.
                const std::size_t base = path.string().rfind(roots[0].string(), 0) == 0 ? 0 : 1;
                const std::string rel = path.lexically_relative(roots[base]).generic_string();
                // Putting the root's index before the walk key places every file of root one ahead
                // of root two. Within a root, files keep the walk key's order, and find must
                // return that same order.
                expected.emplace_back(std::to_string(base) + WalkOrderKey(rel), p.path);
            }
            std::sort(expected.begin(), expected.end());
            std::vector<std::string> want;
            for (const auto& e : expected) want.push_back(e.second);
            std::vector<std::string> got;
            for (const LibraryEntry& e : index->find(*query)) got.push_back(e.path());
            EXPECT_EQ(got, want) << line;
        }
    }
}

TEST_F(LibraryResultsTest, TheResultsPassGoesOnWhereItStopped) {
    for (int i = 0; i < 600; ++i) {
        // i % 3 == 0 gives a replay with no quitter. Otherwise i % 2 picks who quits: i=1 is
        // player 1, i=2 is player 0. Player 0's actions per even second cycle from 1 to 4 against
        // player 1's 2, over 30 seconds.
        test::TempDir::writeTo(root / ("g" + std::to_string(i) + ".rep"),
                               game("Alpha", 4, "Beta", 3, {}, fought(i % 3 == 0 ? -1 : i % 2, 1 + i % 4, 2, 30)));
    }
    auto index = open();
    index->addFolder(root);
    index->refresh(NoWork());
    // The facts of one uninterrupted pass, to compare with.
    auto factsNow = [&] {
        sqlite::Database db(ReplayLibrary::FileIn(home));
        sqlite::Statement q(db,
                            "SELECT f.rel, f.real_tenths, f.decided, f.winners, p.slot, p.result, p.apm_tenths "
                            "FROM files f JOIN players p ON p.file = f.id ORDER BY f.rel, p.slot");
        std::string all;
        while (q.step()) {
            for (int c = 0; c < 7; ++c) all += (q.isNull(c) ? "-" : q.text(c)) + (c == 6 ? "\n" : " ");
        }
        return all;
    };

    // A kill in the middle of the pass: what was committed stays, the rest is read after.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto own = ReplayLibrary::Open(home, catalogue()).library;
        if (own) own->readBodies(NoWork(), 1);
        _exit(0);
    }
    // Polls up to 2000 times, 2 ms apart, until the child's first committed result shows in the
    // parent's index, then kills the child.
    for (int wait = 0; wait < 2000 && index->resultsKnown().known == 0; ++wait) usleep(2000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const ResultsKnown afterKill = index->resultsKnown();
    EXPECT_LT(afterKill.known, 600u) << "the pass ended before the kill: the test proves nothing";
    // The kill leaves the headers indexed by refresh untouched.
    EXPECT_EQ(afterKill.games, 600u);

    // A stop asked for in the middle ends the pass early; the next one goes on.
    struct StopAfter final : WorkControl {
        mutable std::stop_source source;
        int calls = 0;
        void progress(std::size_t, std::size_t, std::string_view) override {
            // Asks for a stop on the second progress report, after some work is already done.
            if (++calls == 2) source.request_stop();
        }
        bool cancelled() const override { return source.stop_requested(); }
        std::stop_token stopToken() const override { return source.get_token(); }
    } stop;
    const ResultsKnown stopped = index->readBodies(stop, 1);
    // The known count only grows, because what the killed child committed is still there.
    EXPECT_GE(stopped.known, afterKill.known);
    const ResultsKnown done = index->readBodies(NoWork(), 2);
    EXPECT_EQ(done.known, 600u);
    const std::string resumed = factsNow();

    // The same facts as a pass that was never cut short.
    sqlite::Database(ReplayLibrary::FileIn(home)).exec("UPDATE files SET body_stamp = NULL");
    EXPECT_EQ(index->readBodies(NoWork(), 1).known, 600u);
    EXPECT_EQ(factsNow(), resumed);
}

TEST_F(LibraryResultsTest, AnIndexOfTheEarlierVersionKeepsItsFoldersAndSearches) {
    test::TempDir::writeTo(root / "1.rep", game("Alpha", 4, "Beta", 3, {2024, 3, 2, 5, 21, 7, 9}, fought(1, 3, 1)));
    const fs::path file = ReplayLibrary::FileIn(home);
    fs::create_directories(file.parent_path());
    {
        // The layout the index had before it held the bodies' facts.
        sqlite::Database old(file);
        // This is schema 1: no body columns, and one file row marked not valid but carrying a
        // stamp.
        old.exec(
            "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
            "CREATE TABLE folders(id INTEGER PRIMARY KEY, path TEXT UNIQUE NOT NULL, position INTEGER NOT NULL);"
            "CREATE TABLE files(id INTEGER PRIMARY KEY, folder INTEGER NOT NULL REFERENCES folders(id) ON DELETE "
            "CASCADE, rel TEXT NOT NULL, walk_key BLOB NOT NULL, ext TEXT NOT NULL, device INTEGER, inode INTEGER, "
            "size INTEGER, mtime_ns INTEGER, stamp INTEGER, valid INTEGER NOT NULL, game INTEGER, played INTEGER, "
            "length INTEGER, map TEXT, game_type TEXT, rating INTEGER, version TEXT, seed INTEGER, hash INTEGER, "
            "read BLOB, UNIQUE(folder, rel));"
            "CREATE TABLE players(file INTEGER NOT NULL REFERENCES files(id) ON DELETE CASCADE, slot INTEGER, "
            "name TEXT, name_key TEXT, uid TEXT, kind TEXT, faction INTEGER, team INTEGER, colour INTEGER, "
            "revealed INTEGER);"
            "CREATE TABLE searches(name TEXT PRIMARY KEY, arguments BLOB NOT NULL);"
            "INSERT INTO meta VALUES('application', 'vantrix library'), ('schema', '1');");
        sqlite::Statement folder(old, "INSERT INTO folders(path, position) VALUES(?, 1)");
        folder.bind(1, root.string()).run();
        old.exec("INSERT INTO files(folder, rel, walk_key, ext, valid, stamp) VALUES(1, '1.rep', x'00', 'rep', 0, 1)");
        sqlite::Statement search(old, "INSERT INTO searches(name, arguments) VALUES(?, ?)");
        // The blob is 25 bytes: four arguments, each ended by a NUL. The explicit length matters,
        // because the const char* form would stop at the first NUL.
        const std::string arguments = std::string("--game\0ZH\0--player\0alpha\0", 25);
        search.bind(1, std::string_view("Alpha's games")).bindBlob(2, arguments).run();
    }
    auto index = open();
    ASSERT_TRUE(index);
    ASSERT_EQ(index->folders().size(), 1u);
    EXPECT_EQ(index->folders()[0].path, root.string());
    const auto searches = index->savedSearches();
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].first, "Alpha's games");
    EXPECT_EQ(searches[0].second, (std::vector<std::string>{"--game", "ZH", "--player", "alpha"}));
    // The choices file exists after opening, and it is what keeps the folders and searches once
    // the index file is gone.
    EXPECT_TRUE(fs::exists(LibraryChoices::FileIn(home)));
    // Its files are read again, headers and bodies.
    EXPECT_EQ(counts(*index), "1 0 0 0");
    EXPECT_EQ(index->readBodies(NoWork()).known, 1u);
    LibraryQuery won;
    won.games = {kZH};
    won.players = {"alpha"};
    won.result = PlayerResult::Won;
    EXPECT_EQ(index->find(won).size(), 1u);

    // The choices survive an index that is lost altogether.
    index.reset();
    // Only the index file is removed; the choices file stays.
    fs::remove(file);
    index = open();
    ASSERT_EQ(index->folders().size(), 1u);
    EXPECT_EQ(index->savedSearches().size(), 1u);
}

TEST_F(LibraryResultsTest, AChangedFileHasItsBodyReadAgain) {
    // Player 1 quits, so Alpha wins.
    test::TempDir::writeTo(root / "a.rep", game("Alpha", 4, "Beta", 3, {}, fought(1, 2, 2)));
    auto index = open();
    index->addFolder(root);
    index->refresh(NoWork());
    index->readBodies(NoWork());
    LibraryQuery alphaWon;
    alphaWon.games = {kZH};
    alphaWon.players = {"alpha"};
    alphaWon.result = PlayerResult::Won;
    EXPECT_EQ(index->find(alphaWon).size(), 1u);
    // The same game, now lost: until the body is read again its result is unknown.
    test::TempDir::writeTo(root / "a.rep", game("Alpha", 4, "Beta", 3, {}, fought(0, 2, 2, 240)));
    // refresh rereads only the header. The file counts once as reread, and its old body facts no
    // longer count.
    EXPECT_EQ(counts(*index), "0 1 0 0");
    EXPECT_EQ(index->find(alphaWon).size(), 0u);
    LibraryQuery alphaUnknown = alphaWon;
    alphaUnknown.result = PlayerResult::Unknown;
    EXPECT_EQ(index->find(alphaUnknown).size(), 1u);
    EXPECT_EQ(index->resultsKnown().known, 0u);
    index->readBodies(NoWork());
    LibraryQuery alphaLost = alphaWon;
    alphaLost.result = PlayerResult::Lost;
    EXPECT_EQ(index->find(alphaLost).size(), 1u);
    EXPECT_EQ(index->find(alphaUnknown).size(), 0u);
}

}  // namespace
}  // namespace vx
