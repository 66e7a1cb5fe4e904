/*
 * Tests the summary panel's texts, the map preview lookup and the patch label cache. Lines that
 * can be absent come back as optionals, and an empty one means the panel is not written. Comparing
 * with value_or("-") makes an absent line fail visibly. Previews are looked up in a temporary
 * folder by trying map name variants in order. Patch labels come from an ini file with one section
 * per game and entries of "m" plus the id.
 */
#include "replays/SummaryText.h"

#include <gtest/gtest.h>

#include <fstream>

#include "replays/GameCatalogue.h"
#include "replays/MapPreview.h"
#include "replays/PatchLabels.h"
#include "replays/ReplaySummary.h"
#include "support/TempDir.h"

namespace vx {
namespace {

using namespace summary_text;

// Built once on first use and shared by every test here.
const GameCatalogue& catalogue() {
    static const GameCatalogue games;
    return games;
}

TEST(SummaryText, TeamNames) {
    // Teams 0 to 3 read Team1 to Team4, -1 None, 4 Unknown, 5 N/A, and values outside -1..5 give
    // an empty string.
    const std::pair<int, const char*> cases[] = {{-2, ""},        {-1, "None"},   {0, "Team1"},
                                                 {3, "Team4"},    {4, "Unknown"}, {5, "N/A"},
                                                 {6, ""}};
    for (const auto& [team, name] : cases) EXPECT_EQ(TeamName(team), name) << team;
}

TEST(SummaryText, LengthLine) {
    // Below an hour the form is m:ss. From 3600 seconds the hours are added and the minutes are
    // not padded: 3725 is 1 h 2 min 5 s, giving 1:2:05. Zero reads N/A.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "Game length: N/A"},      {9, "Game length: 0:09"},      {59, "Game length: 0:59"},
        {61, "Game length: 1:01"},    {600, "Game length: 10:00"},   {3599, "Game length: 59:59"},
        {3600, "Game length: 1:0:00"}, {3725, "Game length: 1:2:05"}, {36671, "Game length: 10:11:11"}};
    ReplaySummary rec;
    for (const auto& [length, line] : cases) {
        rec.Length = length;
        EXPECT_EQ(LengthLine(rec, catalogue()[kZH]).value_or("-"), line) << length;
    }
    // Rise of Legends replays hold no length: the panel is not written.
    EXPECT_FALSE(LengthLine(rec, catalogue()[kROL]));
}

TEST(SummaryText, DateLine) {
    const CalendarDay today{2024, 3, 5};
    struct Case {
        const char* date;
        int game;
        const char* line;  // nullptr: the panel is not written
    };
    // Dates are month/day/year compared with the given day. The same day is Today and one day
    // either way is Yesterday. A date that does not parse, such as 2/30 or the ISO form, is
    // printed as it is.
    const Case cases[] = {
        {"3/5/2024", kZH, "Game Played: Today - 21:07:09"},
        {"3/4/2024", kZH, "Game Played: Yesterday - 21:07:09"},
        {"3/6/2024", kZH, "Game Played: Yesterday - 21:07:09"},
        {"3/3/2024", kZH, "Game Played: 3/3/2024 - 21:07:09"},
        {"2/29/2024", kZH, "Game Played: 2/29/2024 - 21:07:09"},
        {"2/30/2024", kZH, "Game Played: 2/30/2024 - 21:07:09"},  // not a date: shown as it is
        {"2024-03-05", kZH, "Game Played: 2024-03-05 - 21:07:09"},
        {"3/5/2024", kROL, nullptr},  // the game's dates are not shown
        {"", kZH, nullptr},
    };
    for (const Case& c : cases) {
        ReplaySummary rec;
        rec.Date = c.date;
        rec.Time = "21:07:09";
        const auto line = DateLine(rec, catalogue()[c.game], today);
        if (c.line == nullptr) {
            EXPECT_FALSE(line) << c.date;
        } else {
            EXPECT_EQ(line.value_or("-"), c.line) << c.date;
        }
    }
    // New Year's Eve is yesterday on the first of January.
    ReplaySummary rec;
    rec.Date = "12/31/2023";
    rec.Time = "1:00:00";
    // Yesterday is found across the year boundary, so whole calendar days are compared, not day
    // numbers alone.
    EXPECT_EQ(DateLine(rec, catalogue()[kZH], CalendarDay{2024, 1, 1}).value_or("-"),
              "Game Played: Yesterday - 1:00:00");
}

TEST(SummaryText, GameModeLine) {
    struct Case {
        std::vector<std::pair<char, std::string>> players;
        bool quickMatch;
        int game;
        const char* line;
    };
    // In these cases a leading "05" in every human's Uid gives Hamachi, and any other human Uid
    // gives Online or LAN. Quick match overrides both, and a replay with no human falls to
    // Hamachi. CoH gives Online or LAN even with a "05" Uid.
    const Case cases[] = {
        {{{'H', "05A1B2C3"}, {'H', "05FFEE01"}}, false, kZH, "Game Mode - Hamachi"},
        {{{'H', "05A1B2C3"}, {'H', "C0A80101"}}, false, kZH, "Game Mode - Online or LAN"},
        {{{'H', "05A1B2C3"}, {'H', "C0A80101"}}, true, kZH, "Game Mode - Quick Match"},
        {{{'C', "C0A80101"}}, false, kZH, "Game Mode - Hamachi"},  // no human player
        {{{'H', "05A1B2C3"}}, false, kCoH, "Game Mode - Online or LAN"},
    };
    for (const Case& c : cases) {
        ReplaySummary rec;
        rec.QuickMatch = c.quickMatch;
        for (std::size_t i = 0; i < c.players.size(); ++i) {
            rec.Players[i].Kind = c.players[i].first;
            rec.Players[i].Uid = c.players[i].second;
        }
        EXPECT_EQ(GameModeLine(rec, catalogue()[c.game]), c.line);
    }
}

TEST(SummaryText, ComputerNames) {
    PlayerSlot slot;
    slot.Kind = 'C';
    // For Zero Hour the one-letter names H, M and E pick a difficulty, and anything else,
    // including empty, gives Easy Army.
    const std::pair<const char*, const char*> sage[] = {{"H", "Hard Army"}, {"M", "Medium Army"},
                                                        {"E", "Easy Army"}, {"", "Easy Army"}};
    for (const auto& [letter, name] : sage) {
        slot.Name = letter;
        EXPECT_EQ(ComputerName(slot, catalogue()[kZH]), name);
    }
    slot.Name = "Cybran AI";
    EXPECT_EQ(ComputerName(slot, catalogue()[kSUPCOM]), "Cybran AI");
    const GameClass& rol = catalogue()[kROL];
    ASSERT_FALSE(rol.AiNames.empty());
    slot.AiLevel = 0;
    EXPECT_EQ(ComputerName(slot, rol), rol.AiNames[0]);
    // A level one past the end of AiNames gives an empty name.
    slot.AiLevel = static_cast<std::uint8_t>(rol.AiNames.size());
    EXPECT_EQ(ComputerName(slot, rol), "");
}

TEST(SummaryText, ShortFileNameAndRating) {
    // Up to 30 characters stay whole. A longer name keeps 27 characters plus "...", which is 30 in
    // all.
    EXPECT_EQ(ShortFileName(std::string(30, 'a')), std::string(30, 'a'));
    EXPECT_EQ(ShortFileName(std::string(31, 'a')), std::string(27, 'a') + "...");
    // Characters, not bytes, are counted.
    const std::string wide = "\xC3\xA9" + std::string(29, 'a');
    EXPECT_EQ(ShortFileName(wide), wide);
    EXPECT_EQ(RatingText(0), "Rate:  0");
    EXPECT_EQ(RatingText(7), "Rate:  7");
    // The rating is padded to two places with a space.
    EXPECT_EQ(RatingText(10), "Rate: 10");
}

void touch(const std::filesystem::path& p) {
    // The cases place files in per-game subfolders, so the parents are created first; only the
    // file's existence matters.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

TEST(MapPreview, VariantsAreTriedInOrder) {
    // The name itself comes first, then spaces turned into underscores, then spaces removed, then
    // underscores removed.
    EXPECT_EQ(MapNameVariants("ZH\\Tournament_Desert II"),
              (std::vector<std::string>{"ZH\\Tournament_Desert II", "ZH\\Tournament_Desert_II",
                                        "ZH\\Tournament_DesertII", "ZH\\TournamentDesert II"}));
    struct Case {
        std::vector<const char*> files;
        const char* map;
        const char* found;  // nullptr: none
        PreviewKind kind;
    };
    // Names and extensions match whatever their case, and an earlier variant wins over a later
    // one. A .gif is Animated and other pictures are Still. The game folder must match, and a
    // longer file name is not a match.
    const Case cases[] = {
        {{"ZH/tournament desert.jpg"}, "ZH\\TOURNAMENT DESERT", "ZH/tournament desert.jpg", PreviewKind::Still},
        {{"ZH/Tournament_Desert.gif", "ZH/TournamentDesert.png"}, "ZH\\Tournament Desert",
         "ZH/Tournament_Desert.gif", PreviewKind::Animated},
        {{"ZH/TournamentDesert.png"}, "ZH\\Tournament Desert", "ZH/TournamentDesert.png", PreviewKind::Still},
        {{"ZH/Tournamentdesert.BMP"}, "ZH\\Tournament_desert", "ZH/Tournamentdesert.BMP", PreviewKind::Still},
        {{"ZH/Tournament Desert II.jpg"}, "ZH\\Tournament Desert", nullptr, PreviewKind::Still},
        {{"BFME2/Tournament Desert.jpg"}, "ZH\\Tournament Desert", nullptr, PreviewKind::Still},
        {{}, "ZH\\Anything", nullptr, PreviewKind::Still},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        for (const char* f : c.files) touch(dir.path() / f);
        const auto preview = FindMapPreview(dir.path(), c.map);
        if (c.found == nullptr) {
            EXPECT_FALSE(preview) << c.map;
            continue;
        }
        ASSERT_TRUE(preview) << c.map;
        EXPECT_EQ(preview->file, dir.path() / c.found);
        EXPECT_EQ(preview->kind, c.kind);
    }
}

TEST(PatchLabels, ReadOncePerIdAndCached) {
    test::TempDir dir;
    const auto ini = dir.path() / "mods.ini";
    // Same id under two sections, so labels are looked up per game as well as per id.
    std::ofstream(ini) << "[ZH]\nmFEAAE3F3=Patch 1.04\n[BFME2]\nmFEAAE3F3=Other game\n";
    PatchLabels labels(ini);
    EXPECT_EQ(labels.label("ZH", "FEAAE3F3"), "Patch 1.04");
    EXPECT_EQ(labels.label("BFME2", "FEAAE3F3"), "Other game");
    EXPECT_EQ(labels.label("ZH", "00000000"), "");
    // Later edits of the file are not seen for ids already asked for.
    std::ofstream(ini) << "[ZH]\nmFEAAE3F3=Changed\nm00000000=Added\n";
    EXPECT_EQ(labels.label("ZH", "FEAAE3F3"), "Patch 1.04");
    EXPECT_EQ(labels.label("ZH", "00000000"), "");
    // The three entries are ZH FEAAE3F3, BFME2 FEAAE3F3 and ZH 00000000.
    EXPECT_EQ(labels.cached(), 3u);
    // Beyond 31 ids the file is read every time.
    for (int i = 0; i < 40; ++i) labels.label("ZH", "ID" + std::to_string(i));
    EXPECT_EQ(labels.cached(), 31u);
    EXPECT_EQ(labels.label("ZH", "00000000"), "");
    std::ofstream(ini) << "[ZH]\nmID39=Late\n";
    EXPECT_EQ(labels.label("ZH", "ID39"), "Late");
}

TEST(PatchLabels, MissingFileGivesNoLabel) {
    test::TempDir dir;
    PatchLabels labels(dir.path() / "mods.ini");
    EXPECT_EQ(labels.label("ZH", "FEAAE3F3"), "");
}

}  // namespace
}  // namespace vx
