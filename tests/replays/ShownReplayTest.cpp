/*
 * Checks ShownReplay::Build, which turns a ReplayRead, the game catalogue and ShownReplayInputs
 * into what the replay view displays. That covers grid rows with texts, faction pictures, colours
 * and player states, per-row identity, commands and balloons, and the lines of the information
 * panel and status bar. Most tests start from zeroHour(), a valid Zero Hour read with two humans
 * and a computer, and change a single field before building. The free functions MapPreviewFolder
 * and FileSizeText are checked alongside.
 */
#include "replays/ShownReplay.h"

#include <gtest/gtest.h>

#include "replays/GameCatalogue.h"

namespace vx {
namespace {

// Built once on first use and shared by all tests, since rows and captions are checked against its
// GameClass entries.
const GameCatalogue& catalogue() {
    static const GameCatalogue games;
    return games;
}

// Takes ints so the calls read easily, and narrows them to the int8 fields.
PlayerSlot human(const char* name, int faction, int colour, int team, const char* uid) {
    PlayerSlot p;
    p.Kind = 'H';
    p.Name = name;
    p.Faction = static_cast<std::int8_t>(faction);
    p.Colour = static_cast<std::int8_t>(colour);
    p.Team = static_cast<std::int8_t>(team);
    p.Uid = uid;
    return p;
}

// Alpha's random faction counts as revealed through RevealedRandom[0]. Beta is the recorder and a
// map hacker. Slot 2 is a computer observer with random colour and no team.
ReplayRead zeroHour() {
    ReplayRead r;
    r.result = ReadResult::Valid();
    ReplaySummary& rec = r.summary;
    rec.Game = kZH;
    rec.Version = "1.04.0";
    rec.BuildDate = "Mar 10 2005 13:47:03";
    rec.Map = "ZH\\Tournament Desert";
    rec.SettingsText = "Starting Cash: $10000";
    rec.Date = "3/5/2024";
    rec.Time = "21:07";
    rec.Length = 125;
    rec.GameType = "1v1";
    rec.RecorderSlot = 1;
    rec.ExeId = "F3E3AAFE";
    rec.FileName = "a very long in-game file name that goes on";
    rec.Players[0] = human("Alpha", 8, 2, 0, "0A000001");
    rec.Players[1] = human("Beta", 14, 3, 1, "0A000002");
    rec.Players[1].MapHacker = true;
    rec.Players[2].Kind = 'C';
    rec.Players[2].AiLevel = 2;
    rec.Players[2].Name = "H";
    rec.Players[2].Faction = -2;
    rec.Players[2].Colour = -1;
    rec.Players[2].Team = -1;
    r.RevealedRandom[0] = true;
    return r;
}

TEST(ShownReplay, RowsCarryTextsPicturesColoursAndStates) {
    // Default inputs: not live, with no patch label, file size or date.
    const ShownReplay s = ShownReplay::Build(zeroHour(), catalogue(), {});
    const GameClass& zh = catalogue()[kZH];
    struct Case {
        int row;
        std::array<std::string, kGridColumns> text;
        int factionImage;
        bool mark;
        PlayerState state;
        int stateImage;
        bool recorder;
    };
    // The faction picture is the faction plus one (8 gives 9, 14 gives 15), and faction 14 reads
    // as Unknown. Teams are shown counted from 1, so team 0 is Team1 and -1 is None. Only row 0
    // carries the revealed mark, and only row 1, the recorder slot, is flagged as recorder and
    // shown as map hacker.
    const Case cases[] = {
        {0, {"Human", "Alpha", "China Tank", "Blue", "Team1", "0A000001", ""}, 9, true, PlayerState::Player,
         zh.PlayerImage, false},
        {1, {"Human", "Beta", "Unknown", "Green", "Team2", "0A000002", ""}, 15, false, PlayerState::MapHacker,
         zh.MapHackerImage, true},
        {2, {"Computer", zh.AiNames.empty() ? std::string("Computer") : "", "Observer", "Random", "None", "", ""},
         zh.ObserverImage, false, PlayerState::None, -1, false},
    };
    for (const auto& c : cases) {
        const ShownRow& row = s.rows[static_cast<std::size_t>(c.row)];
        EXPECT_TRUE(row.filled);
        for (int col = 0; col < kGridColumns; ++col) {
            if (c.row == 2 && col == static_cast<int>(GridColumn::Name)) continue;  // see ComputerName
            EXPECT_EQ(row.text[static_cast<std::size_t>(col)], c.text[static_cast<std::size_t>(col)])
                << c.row << "/" << col;
        }
        EXPECT_EQ(row.factionImage, c.factionImage) << c.row;
        EXPECT_EQ(row.revealedMark, c.mark) << c.row;
        EXPECT_EQ(row.state, c.state) << c.row;
        EXPECT_EQ(row.stateImage, c.stateImage) << c.row;
        EXPECT_EQ(row.recorder, c.recorder) << c.row;
    }
    EXPECT_EQ(s.rows[0].colour, 0x0000FFu);
    // Row 3 was never set, so it stays unfilled with empty texts.
    EXPECT_FALSE(s.rows[3].filled);
    EXPECT_EQ(s.rows[3].text[0], "");
}

TEST(ShownReplay, RowIdentityNameAndWhoisSource) {
    const ShownReplay s = ShownReplay::Build(zeroHour(), catalogue(), {});
    EXPECT_EQ(s.uid(0), "0A000001");
    EXPECT_EQ(s.name(1), "Beta");
    EXPECT_TRUE(s.human(1));
    EXPECT_FALSE(s.human(2));  // a computer
    EXPECT_FALSE(s.human(5));  // an empty slot
    // Negative rows and rows at or past kGridRows give an empty UID and no human.
    for (int outside : {-1, kGridRows, kGridRows + 1}) {
        EXPECT_EQ(s.uid(outside), "");
        EXPECT_FALSE(s.human(outside));
    }
    // For Zero Hour the whois value is the UID, while a game with player ids and profiles by name
    // uses the name.
    EXPECT_EQ(s.whoisValue(0, catalogue()[kZH]), "0A000001");
    // Games whose profile pages go by name look the name up.
    GameClass byName = catalogue()[kCoH];
    ASSERT_TRUE(byName.has(kPlayerId) && byName.ProfileByName);
    EXPECT_EQ(s.whoisValue(0, byName), "Alpha");
    // kCCG takes its map previews from the ZH folder.
    EXPECT_EQ(MapPreviewFolder(catalogue(), kCCG), "ZH");
    EXPECT_EQ(MapPreviewFolder(catalogue(), kCoH), "CoH");
}

// The grid menu's entries per row: what each needs is on the row, and the
// address copy and the whois by name follow the game.
TEST(ShownReplay, RowCommandsFollowTheRowAndTheGame) {
    ReplayRead read = zeroHour();
    read.summary.Players[1].Uid.clear();  // a human without identity
    const ShownReplay s = ShownReplay::Build(read, catalogue(), {});
    const GameClass& zeroHourGame = catalogue()[kZH];
    const GameClass& byName = catalogue()[kCoH];
    const GameClass& byId = catalogue()[kCNC3];
    ASSERT_TRUE(byName.has(kPlayerId) && byName.ProfileByName);
    ASSERT_TRUE(byId.has(kPlayerId) && !byId.ProfileByName);
    ASSERT_FALSE(zeroHourGame.has(kPlayerId));
    struct Case {
        const char* what;
        int row;
        const GameClass& game;
        bool filled;
        RowCommands want;  // add special, copy name, copy UID, copy address, whois
    };
    // A human without a UID keeps only the name copy, plus the whois in a by-name game. A
    // player-id game never offers the address copy. Computers get nothing, and empty slots, rows
    // outside the grid and an unfilled view all get the default, all-false set.
    const Case cases[] = {
        {"human with identity", 0, zeroHourGame, true, {true, true, true, true, true}},
        {"human without identity", 1, zeroHourGame, true, {false, true, false, false, false}},
        {"computer", 2, zeroHourGame, true, {false, false, false, false, false}},
        {"empty slot", 5, zeroHourGame, true, {}},
        {"outside the grid", kGridRows, zeroHourGame, true, {}},
        {"nothing shown", 0, zeroHourGame, false, {}},
        {"player ids: no address", 0, byId, true, {true, true, true, false, true}},
        {"player ids, no identity", 1, byId, true, {false, true, false, false, false}},
        {"profiles by name: the name is enough", 1, byName, true, {false, true, false, false, true}},
        {"profiles by name, nothing shown", 1, byName, false, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(s.commands(c.row, c.game, c.filled), c.want) << c.what;
}

TEST(ShownReplay, LinesOfTheInformationPanelAndStatusBar) {
    ShownReplayInputs in;
    in.patchLabel = "Patch 1.04";
    // 1234567 / 1024 = 1205.6, which is rounded up and shown with a thousands separator as 1,206
    // KB.
    in.fileSize = 1234567;
    // Today's date matches the replay's 3/5/2024, so the date line says Today.
    in.today = {2024, 3, 5};
    const ShownReplay s = ShownReplay::Build(zeroHour(), catalogue(), in);
    // The patch label is added in brackets only when the read has an ExeId, as the second build
    // below shows.
    EXPECT_EQ(s.versionLine, "Version 1.04 (Patch 1.04)");
    EXPECT_EQ(s.buildLine, "Mar 10 2005 13:47:03");
    EXPECT_EQ(s.sizeText, "File Size: 1,206 KB");
    EXPECT_EQ(s.dateLine, "Game Played: Today - 21:07");
    // 125 seconds are shown as minutes and zero-padded seconds: 2:05.
    EXPECT_EQ(s.lengthLine, "Game length: 2:05");
    EXPECT_EQ(s.gameModeLine, "Game Mode - Online or LAN");
    EXPECT_EQ(s.ratingText, "Rate:  0");
    // The in-game file name keeps its first 27 characters and then gets "...".
    EXPECT_EQ(s.ingameFileName, "Ingame File Name:  a very long in-game file na...");
    EXPECT_EQ(s.idCaption, "UID");
    EXPECT_EQ(s.mapCaption, "TOURNAMENT DESERT");
    EXPECT_EQ(s.mapKey, "ZH\\Tournament Desert");
    EXPECT_TRUE(s.patchOpen);
    EXPECT_FALSE(s.backgroundBehindAll);
    // Without a file there is no size; without an ExeId no patch label.
    ReplayRead noExe = zeroHour();
    noExe.summary.ExeId.clear();
    // Positional inputs: not live, a patch label, and no size or date, so sizeText stays empty.
    const ShownReplay t = ShownReplay::Build(noExe, catalogue(), ShownReplayInputs{false, "Patch 1.04", {}, {}});
    EXPECT_EQ(t.versionLine, "Version 1.04");
    EXPECT_EQ(t.sizeText, "");
}

TEST(ShownReplay, BackgroundCaptionAndMapRules) {
    struct Case {
        int game;
        bool revealMarker;
        std::string label;
        bool background;
        std::string map, caption, key, idCaption;
    };
    // The background goes behind everything for ZH with the reveal marker and for BFME2 with a
    // patch label, but not for BFME or CNC3. The caption is the name after the folder in capitals.
    // The key drops apostrophes and the 2p_ prefix, while the caption keeps the apostrophe. CNC3
    // shows no caption and names the id column Player ID.
    const Case cases[] = {
        {kZH, true, "", true, "ZH\\x", "X", "ZH\\x", "UID"},
        {kBFME2, false, "Patch 1.06", true, "BFME2\\ford's end", "FORD'S END", "BFME2\\fords end", "UID"},
        {kBFME, false, "Patch", false, "BFME\\a", "A", "BFME\\a", "UID"},
        {kCNC3, false, "", false, "CNC3\\x", "", "CNC3\\x", "Player ID"},
        {kCoH, false, "", false, "CoH\\2p_semois", "SEMOIS", "CoH\\semois", "UID"},
    };
    for (const auto& c : cases) {
        ReplayRead r = zeroHour();
        r.summary.Game = static_cast<std::uint8_t>(c.game);
        r.summary.Map = c.map;
        r.RevealMarker = c.revealMarker;
        const ShownReplay s = ShownReplay::Build(r, catalogue(), ShownReplayInputs{false, c.label, {}, {}});
        EXPECT_EQ(s.backgroundBehindAll, c.background) << c.map;
        EXPECT_EQ(s.mapCaption, c.caption) << c.map;
        EXPECT_EQ(s.mapKey, c.key) << c.map;
        EXPECT_EQ(s.idCaption, c.idCaption) << c.map;
    }
}

TEST(ShownReplay, LiveGameShowsNoFactions) {
    ShownReplayInputs in;
    // In a live game the factions are hidden, shown as Random with picture 0 and no mark. The read
    // kept in the ShownReplay has Alpha's faction reset to -1.
    in.live = true;
    const ShownReplay s = ShownReplay::Build(zeroHour(), catalogue(), in);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(s.rows[static_cast<std::size_t>(r)].text[2], "Random") << r;
        EXPECT_EQ(s.rows[static_cast<std::size_t>(r)].factionImage, 0) << r;
        EXPECT_FALSE(s.rows[static_cast<std::size_t>(r)].revealedMark) << r;
    }
    EXPECT_EQ(s.read.summary.Players[0].Faction, -1);
}

TEST(ShownReplay, SelectionColoursAndBalloons) {
    ReplayRead r = zeroHour();
    // Row 0 is special here, and its selection colour is still its own colour. Empty row 5 gets 0,
    // the colour shown for Random.
    r.summary.Players[0].Special = true;
    const ShownReplay s = ShownReplay::Build(r, catalogue(), {});
    EXPECT_EQ(s.selectionColour(0, catalogue()), 0x0000FFu);
    EXPECT_EQ(s.selectionColour(5, catalogue()), 0x000000u);  // an empty row: the "Random" colour
    // On the recorder row, the Kind column explains the recorder. The State column names the map
    // hacking, or the special listing with the passed text as the reason. Other columns and empty
    // rows give an empty pair.
    EXPECT_EQ(s.balloon(1, GridColumn::Kind, ""), (std::pair<std::string, std::string>{
                                                       "Information", "This player saved this replay file"}));
    EXPECT_EQ(s.balloon(1, GridColumn::State, "").second, "Player is Map Hacker! (by UID)");
    EXPECT_EQ(s.balloon(0, GridColumn::State, "cheats"),
              (std::pair<std::string, std::string>{"Player is in Special List!", "Reason:\r\n  cheats"}));
    EXPECT_EQ(s.balloon(0, GridColumn::Name, "x"), (std::pair<std::string, std::string>{}));
    EXPECT_EQ(s.balloon(6, GridColumn::State, ""), (std::pair<std::string, std::string>{}));
    // Sizes round up to whole KB, so 0 stays 0 KB and 1025 bytes give 2 KB.
    EXPECT_EQ(FileSizeText(0), "0 KB");
    EXPECT_EQ(FileSizeText(1025), "2 KB");
}

}  // namespace
}  // namespace vx
