#include "autosave/ReplayNameGenerator.h"

#include <gtest/gtest.h>

#include "autosave/NameRules.h"
#include "core/Text.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

// A Zero Hour player: name, team and faction id (ZH faction ids: 2 USA,
// 3 China, 4 GLA, 7 USA Air Force, 8 China Tank, 9 China Infantry, 11 GLA
// Toxin; -2 observer).
SageSlot player(const std::string& name, int team, int faction = 2) {
    return SageSlot::human(name, 1, faction, team);
}

struct Namer {
    Namer() : replays(games), generator(replays, options, allowed, forbidden) {}

    std::string name(std::vector<SageSlot> slots, SageReplayBuilder builder = SageReplayBuilder(SageMagic::Generals)) {
        const auto file = dir.write("00000000.rep", builder.withSlots(std::move(slots)).build());
        return generator.shortenedName(file.string());
    }

    GameCatalogue games;
    ReplayContext replays;
    NamingOptions options;
    std::vector<std::string> allowed, forbidden;
    ReplayNameGenerator generator;
    test::TempDir dir;
};

const std::vector<SageSlot> kTwoVsTwo = {player("Alpha", 0), player("Gamma", 1), player("Beta", 0),
                                         player("Delta", 1)};

TEST(ReplayName, Bodies) {
    struct Case {
        const char* what;
        std::vector<SageSlot> slots;
        void (*set)(NamingOptions&);
        const char* name;
    };
    const Case cases[] = {
        {"teams", kTwoVsTwo, [](NamingOptions&) {}, "Alpha Beta vs Gamma Delta"},
        {"short factions",
         {player("Alpha", 0, 7), player("Beta", 0, 11), player("Gamma", 1, 8), player("Delta", 1, 9)},
         [](NamingOptions& o) { o.includeFactions = true; },
         "Alpha(USAF) Beta(Tox) vs Gamma(Tank) Delta(Inf)"},
        {"full factions, no names",
         {player("Alpha", 0, 7), player("Gamma", 1, 8)},
         [](NamingOptions& o) {
             o.includeNames = false;
             o.includeFactions = true;
             o.fullFactionNames = true;
         },
         "USA Air Force vs China Tank"},
        {"free-for-all on one team number",
         {player("Xeno", -1), player("Yuri", -1), player("Zack", -1)},
         [](NamingOptions&) {},
         "Xeno vs Yuri vs Zack"},
        {"observers never appear", {player("Alpha", 0), player("Watcher", 0, -2), player("Gamma", 1)},
         [](NamingOptions&) {}, "Alpha vs Gamma"},
        {"computers", {player("Alpha", 0), SageSlot::computer('H', 2, 3, 1)}, [](NamingOptions&) {},
         "Alpha vs Computer"},
        {"curly digits",
         {player("Alpha{3}", 0), player("Al{3}", 0), player("{3}", 1), player("A{x}", 1)},
         [](NamingOptions& o) { o.deleteSymbols = false; },
         "Alpha Al vs {3} A{x}"},
        {"symbols and tags", {player("*Al^pha", 0), player("Gam{m}a", 1)},
         [](NamingOptions& o) {
             o.tagBefore = "[V]";
             o.tagAfter = "~";
         },
         "[V]Alpha vs Gamma~"},
        {"clan tags are not cut without the detector",
         {player("[OOE]Alpha", 0), player("PT_Gamma", 1), player("[OOE]Beta", 0), player("PT_Delta", 1)},
         [](NamingOptions&) {}, "[OOE]Alpha [OOE]Beta vs PT_Gamma PT_Delta"},
        {"a 1v1 never uses team tags", {player("[X]a", 0), player("[X]b", 1)},
         [](NamingOptions& o) { o.clanTagDetector = true; }, "[X]a vs [X]b"},
    };
    for (const Case& c : cases) {
        Namer n;
        c.set(n.options);
        EXPECT_EQ(n.name(c.slots), c.name) << c.what;
    }
}

TEST(ReplayName, DateAndGameType) {
    Namer n;
    n.options.includeDate = true;
    n.options.includeGameType = true;
    const auto played = SageReplayBuilder(SageMagic::Generals).date({2007, 12, 3, 5, 20, 0, 0});
    EXPECT_EQ(n.name(kTwoVsTwo, played), "2v2 (12.5.2007)Alpha Beta vs Gamma Delta");
    n.options.includeGameType = false;
    EXPECT_EQ(n.name(kTwoVsTwo, played), "12.5.2007 Alpha Beta vs Gamma Delta");
}

TEST(ReplayName, TeamTagsAreFoundAndLearnt) {
    Namer n;
    n.options.clanTagDetector = true;
    EXPECT_EQ(n.name({player("[OOE]Alpha", 0), player("PT_Gamma", 1), player("[OOE]Beta", 0),
                      player("PT_Delta", 1), player("PT_Watcher", 2, -2)}),
              "OOE vs PT");
    EXPECT_EQ(n.allowed, (std::vector<std::string>{"[OOE]", "PT_"}));
    // Learnt entries now come from the list.
    EXPECT_EQ(n.name({player("[OOE]Zed", 0), player("PT_Yan", 1), player("[ooe]Xan", 0), player("PT_Wim", 1)}),
              "OOE vs PT");

    // A team without a shared tag gives its names, last collected first.
    Namer mixed;
    mixed.options.clanTagDetector = true;
    EXPECT_EQ(mixed.name({player("[OOE]Alpha", 0), player("Gamma", 1), player("[OOE]Beta", 0), player("Delta", 1)}),
              "OOEvs Delta Gamma ");
    // [DK] and [AH] are not clan tags: they are dropped before looking.
    Namer marked;
    marked.options.clanTagDetector = true;
    EXPECT_EQ(marked.name({player("[DK]OOE_Alpha", 0), player("Gamma", 1), player("[AH]OOE_Beta", 0),
                           player("Delta", 1)}),
              "OOEvs Delta Gamma ");
}

// Faults of the plain rules, mended: the first side is that of the first
// player shown, and sides are counted over shown players only.
TEST(ReplayName, StartingTeamAndSidesSkipEmptySlotsAndObservers) {
    Namer n;
    // A replay read before leaves team 0 in slots that are empty now.
    n.name({player("Old", 0), player("Older", 0), player("Oldest", 0)});
    EXPECT_EQ(n.name({SageSlot::empty(), player("Alpha", 1), player("Gamma", 2)}), "Alpha vs Gamma");
    EXPECT_EQ(n.name({player("Xeno", -1), player("Watcher", 3, -2), player("Yuri", -1), player("Zack", -1)}),
              "Xeno vs Yuri vs Zack");
    // Nobody to show: no name body at all.
    n.options.tagBefore = "T";
    EXPECT_EQ(n.name({player("Watcher", 0, -2), player("Other", 1, -2)}), "T");
}

TEST(ReplayName, NothingIsMadeFromBadFilesOrWhenNotSaving) {
    Namer n;
    EXPECT_EQ(n.generator.shortenedName((n.dir.path() / "missing.rep").string()), "");
    EXPECT_EQ(n.generator.shortenedName(n.dir.write("bad.rep", "GENREP broken").string()), "");
    n.generator.setDontSave(true);
    EXPECT_EQ(n.name(kTwoVsTwo), "");
    // The replay was still read (the databases learn from it).
    EXPECT_EQ(n.generator.working().Players[0].Name, "Alpha");
}

TEST(ReplayName, LengthLimitingSwitchesOptionsForGood) {
    std::vector<SageSlot> eight;
    for (int i = 0; i < 8; ++i) {
        eight.push_back(player("LongPlayerName" + std::to_string(i) + "xxxxxx", i % 2, 7 + i % 3));
    }
    struct Case {
        int maxLength;
        NamingOptions start;
        bool names, factions, full;
        std::size_t length;
    };
    NamingOptions defaults;
    NamingOptions shortOnly = defaults;
    shortOnly.includeNames = false;
    shortOnly.includeFactions = true;
    const Case cases[] = {
        // Fits: nothing changes.
        {250, defaults, true, false, false, 178},
        // Full factions are the first try and fit.
        {120, defaults, false, true, true, 107},
        // Then short factions.
        {50, defaults, false, true, false, 40},
        // Nothing fits: every step is tried, the shortest (short factions) wins and stays.
        {10, defaults, false, true, false, 40},
        // Already short enough: nothing changes.
        {50, shortOnly, false, true, false, 40},
    };
    for (const Case& c : cases) {
        Namer n;
        n.options = c.start;
        n.options.maxLength = c.maxLength;
        const std::string name = n.name(eight);
        EXPECT_EQ(text::charCount(name), c.length) << c.maxLength << " " << name;
        EXPECT_EQ(n.options.includeNames, c.names) << c.maxLength;
        EXPECT_EQ(n.options.includeFactions, c.factions) << c.maxLength;
        EXPECT_EQ(n.options.fullFactionNames, c.full) << c.maxLength;
    }
}

TEST(ReplayName, PreviewUsesSixInventedPlayers) {
    Namer n;
    std::mt19937 random(7);
    n.options.includeGameType = true;
    n.options.includeDate = true;
    EXPECT_EQ(n.generator.previewName({0, "12/13/2026", "21:07:09", &random}),
              "2v2v2 (12.13.2026)Player1 Player2 vs Player3 Player4 vs Player5 Player6");
    n.options = NamingOptions{};
    n.options.includeNames = false;
    n.options.includeFactions = true;
    n.options.fullFactionNames = true;
    n.options.clanTagDetector = true;
    const std::string factions = n.generator.previewName({kBFME2, "", "", &random});
    for (const char* banned : {"Observer", "Random"}) EXPECT_EQ(factions.find(banned), std::string::npos);
    EXPECT_EQ(n.generator.working().Players[6].Kind, 'X');
    EXPECT_EQ(n.generator.working().Game, kBFME2);
}

TEST(ClanTags, OneName) {
    struct Case {
        const char* name;
        int pass;
        bool prefixBefore;
        const char* tag;
        const char* raw;  // nullptr: not found by scanning
        bool prefixAfter;
    };
    const Case cases[] = {
        {"[OOE]Alpha", 1, false, "OOE", "[OOE]", true},
        {"PT_Gamma", 1, false, "PT", "PT_", true},
        // The first pass looks at the front first.
        {"Alpha-OOE", 1, true, "Alpha", "Alpha-", true},
        {"Alpha-OOE", 2, true, "OOE", "-OOE", false},
        // A separator at position 9 is beyond the prefix scan; the suffix scan finds it.
        {"abcdefgh_xy", 1, false, "xy", "_xy", false},
        {"[[X]]Name", 1, false, "[X", "[[X]", true},
        // The prefix scan never tests position 1; the suffix scan does.
        {"_Alpha", 1, false, "Alpha", "_Alpha", false},
        // The suffix scan never tests the last position.
        {"Alpha_", 2, true, "", nullptr, true},
        // Second pass after a prefix tag: only the end is looked at.
        {"[OOE]Alpha", 2, true, "]Alpha", "]Alpha", false},
        // Second pass after a suffix tag: a prefix found starts a suffix scan, which decides.
        {"PT_Gamma-XY", 2, false, "XY", "-XY", false},
        {"PT_Gamma", 2, false, "Gamma", "_Gamma", false},
        // A suffix scan that finds nothing leaves no tag, whatever the prefix scan found.
        {"PT_G", 2, false, "", nullptr, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> allowed, forbidden;
        ClanTagDetector d(allowed, forbidden);
        d.setLastTagWasPrefix(c.prefixBefore);
        const auto t = d.tagOf(text::toUtf32(c.name), c.pass);
        EXPECT_EQ(text::fromUtf32(t.tag), c.tag) << c.name;
        EXPECT_EQ(t.raw.has_value(), c.raw != nullptr) << c.name;
        if (t.raw && c.raw) {
            EXPECT_EQ(text::fromUtf32(*t.raw), c.raw) << c.name;
        }
        EXPECT_EQ(d.lastTagWasPrefix(), c.prefixAfter) << c.name;
    }
}

TEST(ClanTags, ListsComeFirst) {
    std::vector<std::string> allowed = {"OOE", "[ooe]", "-Pt"};
    std::vector<std::string> forbidden = {"NO_"};
    ClanTagDetector d(allowed, forbidden);
    EXPECT_EQ(text::fromUtf32(d.tagOf(U"[OOE]Alpha", 1).tag), "ooe");
    EXPECT_FALSE(d.tagOf(U"[OOE]Alpha", 1).raw);
    EXPECT_EQ(text::fromUtf32(d.tagOf(U"Gamma-PT", 1).tag), "Pt");
    EXPECT_EQ(text::fromUtf32(d.tagOf(U"NO_Name", 1).tag), "");
    // "OOE" ends in a letter: never a prefix match, so scanning decides.
    EXPECT_EQ(text::fromUtf32(d.tagOf(U"OOE|x", 1).tag), "OOE");

    using naming::MatchClanList;
    const std::vector<std::string> list = {"A]", "-b"};
    EXPECT_EQ(MatchClanList(list, U"a]x"), std::optional<std::size_t>(0));
    EXPECT_EQ(MatchClanList(list, U"A]"), std::nullopt);  // the whole name is no prefix
    EXPECT_EQ(MatchClanList(list, U"-B"), std::optional<std::size_t>(1));  // but can be a suffix
    EXPECT_EQ(MatchClanList(list, U"x-b"), std::optional<std::size_t>(1));
}

TEST(ClanTags, TeamTagSecondPassAndLearning) {
    std::vector<std::string> allowed, forbidden;
    ClanTagDetector d(allowed, forbidden);
    EXPECT_EQ(text::fromUtf32(d.teamTag({U"[OOE]Alpha"})), "OOE");
    EXPECT_TRUE(allowed.empty());  // one name: nothing confirmed
    // The first pass disagrees, the second finds the end tags.
    EXPECT_EQ(text::fromUtf32(d.teamTag({U"x_Alpha-OOE", U"y_Beta-OOE"})), "OOE");
    EXPECT_EQ(allowed, (std::vector<std::string>{"-OOE"}));
    // No agreement in either pass: nothing learnt.
    EXPECT_EQ(text::fromUtf32(d.teamTag({U"[OOE]Alpha", U"Beta-KK"})), "");
    EXPECT_EQ(allowed.size(), 1u);
}

}  // namespace
}  // namespace vx
