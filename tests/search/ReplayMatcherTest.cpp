/*
 * Checks MatchesSearch, which decides whether a read replay fits a SearchCriteria for the
 * catalogue entry of the criteria's game. replay() builds a ReplayRead in memory with no file: a
 * valid result, the game, rating and game type, and one player slot per P in the order given, with
 * the slot's revealed flag in RevealedRandom. matches() looks up the catalogue entry for c.game
 * and calls the matcher. The cases cover factions in any and restrict mode, random choices
 * revealed from the seed, uid masks, name patterns, rating bounds, game type, and several criteria
 * at once.
 */
#include "search/ReplayMatcher.h"

#include <gtest/gtest.h>

#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"
#include "search/SearchCriteria.h"

namespace vx {
namespace {

// Built once on the first call and shared by every test in this file.
const GameCatalogue& catalogue() {
    static const GameCatalogue games;
    return games;
}

// kind is the slot kind as the cases use it: 'H' for human, 'C' for computer and 'X' for an empty
// slot. uid and revealed default to empty and false.
struct P {
    char kind;
    const char* name;
    int faction;
    const char* uid = "";
    bool revealed = false;
};

// Slots fill Players from index 0 in list order; slots not given keep their default state.
ReplayRead replay(int game, std::initializer_list<P> players, int rating = 0, const char* type = "1v1") {
    ReplayRead r;
    r.result = ReadResult::Valid();
    r.summary.Game = static_cast<std::uint8_t>(game);
    r.summary.Rating = static_cast<std::uint8_t>(rating);
    r.summary.GameType = type;
    std::size_t i = 0;
    for (const P& p : players) {
        PlayerSlot& s = r.summary.Players[i];
        s.Kind = p.kind;
        s.Name = p.name;
        s.Faction = static_cast<std::int8_t>(p.faction);
        s.Uid = p.uid;
        r.RevealedRandom[i] = p.revealed;
        ++i;
    }
    return r;
}

bool matches(const SearchCriteria& c, const ReplayRead& r) {
    return MatchesSearch(c, r, catalogue()[c.game]);
}

// ZH faction ids: 7 USA Air Force (index 9), 10 China Nuke (index 12),
// 6 USA Laser, 8 China Tank; -1 Random, -2 Observer.
TEST(ReplayMatcher, FactionsAnyAndRestrictAsTheWindowsHintsSay) {
    SearchCriteria c;
    c.game = kZH;
    // Factions are chosen by name; the bool is the restrict flag, which the loop below toggles.
    c.factions = SearchCriteria::Factions{{"USA Air Force", "China Nuke"}, false};
    struct Case {
        const char* what;
        ReplayRead r;
        bool any, restrict;
    };
    // As the cases expect, any mode matches when at least one counted player has a checked
    // faction, and restrict mode needs every counted player to have one. Random (-1) and an
    // unknown code count as unchecked, while observers (-2) and empty slots are not counted.
    const Case cases[] = {
        {"USAF vs Nuke", replay(kZH, {{'H', "a", 7}, {'H', "b", 10}}), true, true},
        {"Random vs USAF", replay(kZH, {{'H', "a", -1}, {'H', "b", 7}}), true, false},
        {"USAF+Random vs Nuke+Tank", replay(kZH, {{'H', "a", 7}, {'H', "b", -1}, {'H', "c", 10}, {'H', "d", 8}}),
         true, false},
        {"Laser vs Nuke", replay(kZH, {{'H', "a", 6}, {'H', "b", 10}}), true, false},
        {"Nuke vs Nuke", replay(kZH, {{'H', "a", 10}, {'C', "b", 10}}), true, true},
        {"Laser vs Tank", replay(kZH, {{'H', "a", 6}, {'H', "b", 8}}), false, false},
        {"observers are left out", replay(kZH, {{'H', "a", -2}, {'H', "b", 7}}), true, true},
        {"unknown faction code", replay(kZH, {{'H', "a", 40}, {'H', "b", 7}}), true, false},
        {"empty slots are left out", replay(kZH, {{'X', "", 6}, {'H', "b", 7}}), true, true},
    };
    for (const auto& k : cases) {
        // The same criteria are reused for both modes, with only the restrict flag changed.
        c.factions->restrict = false;
        EXPECT_EQ(matches(c, k.r), k.any) << k.what;
        c.factions->restrict = true;
        EXPECT_EQ(matches(c, k.r), k.restrict) << k.what;
    }
}

TEST(ReplayMatcher, RandomChoicesRevealedFromTheSeed) {
    SearchCriteria c;
    c.game = kZH;
    c.factions = SearchCriteria::Factions{{"Random"}, false};
    // Revealed as China Tank: still found as a random player.
    EXPECT_TRUE(matches(c, replay(kZH, {{'H', "a", 8, "", true}})));
    // The same faction 8 without the revealed flag is a chosen faction, not a random one, so it
    // does not match "Random".
    EXPECT_FALSE(matches(c, replay(kZH, {{'H', "a", 8, "", false}})));
    EXPECT_TRUE(matches(c, replay(kZH, {{'H', "a", -1}})));
    // Restrict with nothing checked: only a game of observers matches.
    c.factions = SearchCriteria::Factions{{}, true};
    EXPECT_TRUE(matches(c, replay(kZH, {{'H', "a", -2}, {'H', "b", -2}})));
    // A game with no players matches, because no player fails the rule.
    EXPECT_TRUE(matches(c, replay(kZH, {})));
    EXPECT_FALSE(matches(c, replay(kZH, {{'H', "a", 7}})));
}

TEST(ReplayMatcher, UidMasks) {
    struct Case {
        const char* mask;
        const char* uid;
        char kind;
        bool match;
    };
    // As these cases expect, the mask is compared character by character and case matters. The
    // short mask "AB" matches "000000AB". '?' matches any character, including one past the end of
    // the uid, and characters past the eighth are not compared. Computer slots take part, but
    // empty slots do not.
    const Case cases[] = {
        {"AB", "000000AB", 'H', true},
        {"AB", "000000ab", 'H', false},  // case counts
        {"????????", "", 'C', true},     // every non-empty slot
        {"????????", "", 'X', false},
        {"0A??0001", "0A1B0001", 'H', true},
        {"0A??0001", "0A1B0002", 'H', false},
        {"409209102", "409209102", 'H', true},
        {"409209102", "409209103", 'H', false},  // every character of a long mask counts
        {"409209102", "40920910", 'H', false},   // past the end only "?" fits
        {"40920910?", "40920910", 'H', true},
        {"0A1B2C3D", "0A1B2C3D99", 'H', true},  // characters past the eighth are not compared
        {"AB", "", 'C', false},
    };
    for (const auto& k : cases) {
        SearchCriteria c;
        // Uid masks are tried on kCNC3, with faction 8 in the single slot.
        c.game = kCNC3;
        c.uidMask = k.mask;
        EXPECT_EQ(matches(c, replay(kCNC3, {{k.kind, "p", 8, k.uid}})), k.match) << k.mask << " / " << k.uid;
    }
}

TEST(ReplayMatcher, NamePatterns) {
    struct Case {
        const char* pattern;
        const char* name;
        char kind;
        bool match;
    };
    // As these cases expect, the pattern must match the whole name. ASCII case is ignored but
    // Cyrillic case is not. Square brackets and parentheses match each other. A "{x}" tail is
    // dropped from the name but not from the pattern, and "{12}" is not dropped. Computer slots
    // are never searched by name.
    const Case cases[] = {
        {"brovik", "Voz|Brovik", 'H', false},
        {"*brovik*", "Voz|Brovik", 'H', true},
        {"[OOE]*", "[OOE]Alpha", 'H', true},
        {"[OOE]*", "(OOE)Alpha", 'H', true},
        {"alpha", "Alpha{x}", 'H', true},
        {"alpha", "Alpha{12}", 'H', false},
        {"a{x}", "a{x}", 'H', false},  // the tail goes from the name only
        {"y0", "Y0", 'H', true},
        {"borya", "Borya", 'C', false},  // computers have no names to find
        {"б*", "Борис", 'H', false},       // no case folding beyond ASCII
        {"Б*", "Борис", 'H', true},
        {"-x-", "[x]", 'H', true},
    };
    for (const auto& k : cases) {
        SearchCriteria c;
        c.game = kZH;
        c.namePattern = k.pattern;
        EXPECT_EQ(matches(c, replay(kZH, {{k.kind, k.name, 5}})), k.match) << k.pattern << " / " << k.name;
    }
}

TEST(ReplayMatcher, GameRatingTypeAndAllTogether) {
    SearchCriteria c;
    c.game = kZH;
    c.rating = SearchCriteria::Rating{5, false};
    // With below false the rating is a lower bound, so 5 to 10 match; with below true it is an
    // upper bound, so 0 to 5 match.
    for (int r = 0; r <= 10; ++r) EXPECT_EQ(matches(c, replay(kZH, {}, r)), r >= 5) << r;
    c.rating->below = true;
    for (int r = 0; r <= 10; ++r) EXPECT_EQ(matches(c, replay(kZH, {}, r)), r <= 5) << r;
    EXPECT_FALSE(matches(c, replay(kZH, {}, 42)));

    SearchCriteria t;
    t.game = kBFME2;
    t.gameType = "2v2";
    EXPECT_TRUE(matches(t, replay(kBFME2, {}, 0, "2v2")));
    // The game type must match exactly: a trailing space is enough to make it fail.
    EXPECT_FALSE(matches(t, replay(kBFME2, {}, 0, "2v2 ")));
    // Another game sharing the extension is no find; neither is an invalid read.
    EXPECT_FALSE(matches(t, replay(kROTWK, {}, 0, "2v2")));
    ReplayRead invalid = replay(kBFME2, {}, 0, "2v2");
    invalid.result = ReadResult::NotAReplay("x");
    EXPECT_FALSE(matches(t, invalid));

    SearchCriteria both;
    both.game = kZH;
    both.namePattern = "*a*";
    both.gameType = "1v1";
    // Every criterion that is set must hold: "Bert" fails the name pattern, and "2v2" fails the
    // game type.
    EXPECT_TRUE(matches(both, replay(kZH, {{'H', "Bart", 5}})));
    EXPECT_FALSE(matches(both, replay(kZH, {{'H', "Bert", 5}})));
    EXPECT_FALSE(matches(both, replay(kZH, {{'H', "Bart", 5}}, 0, "2v2")));
}

}  // namespace
}  // namespace vx
