/*
 * Builds the fixed table of supported games. The constructor fills one GameClass for each
 * catalogue index from the shared colour and faction tables and that game's kGameFeatures row.
 * BuildGameCatalogue then adds what depends on the machine: the install paths read from each
 * game's registry row, and the one replay folder known in advance. Faction and colour names are
 * lists indexed by id, with the short names and colour values for an id at the same index.
 * indexOfCode looks a game up by its Code.
 */
#include "platform/WindowsPaths.h"
#include "replays/GameCatalogue.h"

#include "core/Text.h"
#include "platform/Registry.h"
#include "replays/RegistryPath.h"

namespace vx {

namespace {

using Names = std::vector<std::string>;
using Colours = std::vector<std::uint32_t>;

// Colour tables shared by several games.
const Names kGeneralsColourNames = {"Random", "Gold", "Red", "Blue", "Green",
                                    "Orange", "Cyan", "Purple", "Pink"};
// Paired by index with kGeneralsColourNames; both hold nine entries, so an added name needs a
// value in the same place.
const Colours kGeneralsColourValues = {0x000000, 0xD9D900, 0xFF0000, 0x0000FF, 0x008000,
                                       0xFF8000, 0x00CCCC, 0x800080, 0xFF80C0};
// Eleven names, paired with the eleven values below in the same order.
const Names kBfme2ColourNames = {"Random", "Blue", "Red", "Gold", "Green", "Orange",
                                 "Cyan", "Purple", "Pink", "Gray", "White"};
const Colours kBfme2ColourValues = {0x000000, 0x0000FF, 0xFF0000, 0xD9D900, 0x008000, 0xFF8000,
                                    0x00CCCC, 0x800080, 0xFF80C0, 0x808080, 0xC0C0C0};

// Faction names by id: Observer and Random take ids 0 and 1, and the empty strings mark ids with
// no faction. kBfme2FactionShort must keep the same length and order, because the kROTWK record
// copies both lists and appends one entry, id 12, to each.
const Names kBfme2Factions = {"Observer", "Random", "", "", "", "Men Of The West",
                              "", "Elves", "Dwarves", "Isengard", "Mordor", "Goblins"};
const Names kBfme2FactionShort = {"Obs", "Rnd", "", "", "", "MotW",
                                  "", "Elv", "Dwrv", "Isen", "Mor", "Gob"};

// Image indexes in the order setImages assigns them: {15, 17, 16, 18} gives observer 15, map
// hacker 17, player 16 and special 18.
struct Images {
    int observer, mapHacker, player, special;
};

// The features each game has, by catalogue index (only the bits the
// program tests).
constexpr std::array<std::uint16_t, kGameCount> kGameFeatures = {
    /* ZH     */ kKeepsPlayerDatabases | kAutoSave | kColoursKnown | kGameLengthShown | kRandomReveal,
    /* CCG    */ kKeepsPlayerDatabases | kAutoSave | kColoursKnown | kGameLengthShown | kRandomReveal,
    /* CNC3   */ kKeepsPlayerDatabases | kAutoSave | kColoursKnown | kGameLengthShown | kRandomReveal | kPlayerId,
    /* ROTWK  */ kAutoSave | kColoursKnown | kGameLengthShown | kRandomReveal,
    /* ROL    */ kNoDate | kKeepsPlayerDatabases | kSaveByRequest | kAutoSave | kColoursKnown | kCentredMap | kNoPatch | kAiLevelNames,
    /* CoH    */ kNoPatch | kGameLengthShown | kPlayerId,
    /* BFME   */ kKeepsPlayerDatabases | kAutoSave | kColoursKnown | kGameLengthShown | kRandomReveal,
    /* DoW    */ kNoDate | kNoPatch | kGameLengthShown,
    /* SUPCOM */ kNoDate | kAutoSave | kColoursKnown | kOwnAiNames | kPlayerId,
    /* BFME2  */ kKeepsPlayerDatabases | kAutoSave | kColoursKnown | kGameLengthShown | kRandomReveal,
};

void setImages(GameClass& g, Images i) {
    g.ObserverImage = i.observer;
    g.MapHackerImage = i.mapHacker;
    g.PlayerImage = i.player;
    g.SpecialImage = i.special;
}

}  // namespace

// Each block fills one record in place, and any field a block leaves alone keeps GameClass's
// default. kCNC3 and kSUPCOM set no InstallRow, so BuildGameCatalogue looks up no install path for
// them.
GameCatalogue::GameCatalogue() {
    {
        GameClass& g = m_games[kZH];
        // kGameFeatures rows must follow the catalogue order. It is a std::array of kGameCount, so
        // a missing row still compiles and gives that game no feature bits.
        g.Flags = kGameFeatures[kZH];
        // LastReplayName is set for the six games with a FixedFile check, and also for kCoH and
        // kSUPCOM, whose check is None.
        g.LastReplayName = "00000000";
        g.Code = "ZH";
        g.Title = "Command and Conquer Generals Zero Hour";
        g.Extension = ".rep";
        // DbPage is 0 here, 1 for kCCG, 2 for kCNC3, 3 for kROL, 4 for kBFME, and 5 for both
        // kROTWK and kBFME2. kCoH, kDoW and kSUPCOM also hold 0, but their feature rows lack
        // kKeepsPlayerDatabases, as does the row for kROTWK.
        g.DbPage = 0;
        g.Icon = 23;
        g.FactionImageList = 2;
        setImages(g, {15, 17, 16, 18});
        // FactionBase is 2 in every record whose faction list opens with Observer and Random, and
        // 0 in the three records that have neither.
        g.FactionBase = 2;
        // Sixteen ids; the short names below hold the same sixteen in the same order.
        g.FactionNames = {"Observer", "Random", "", "", "USA", "China", "GLA",
                          "USA Super Weapon", "USA Laser", "USA Air Force", "China Tank",
                          "China Infantry", "China Nuke", "GLA Toxin", "GLA Demolition",
                          "GLA Stealth"};
        g.FactionShortNames = {"Obs", "Rnd", "", "", "VUSA", "VChina", "VGLA", "SWG",
                               "Laser", "USAF", "Tank", "Inf", "Nuke", "Tox", "Demo", "Stealth"};
        // ColourBase is 1 where colour 0 is "Random", and 0 where the list has no Random entry or
        // no colours at all.
        g.ColourBase = 1;
        g.ColourNames = kGeneralsColourNames;
        g.ColourValues = kGeneralsColourValues;
        g.Reader = ReaderKind::Sage;
        g.NewReplayCheck = ReplayCheckKind::FixedFile;
        // BuildGameCatalogue passes these to RegistryPath as they are: the key under the
        // local-machine root, the value name and the executable.
        g.InstallRow = InstallPathRow{
            "\\SOFTWARE\\Electronic Arts\\EA Games\\Command and Conquer Generals Zero Hour",
            "InstallPath", "generals.exe"};
    }
    {
        GameClass& g = m_games[kCCG];
        g.Flags = kGameFeatures[kCCG];
        g.LastReplayName = "00000000";
        g.Code = "CCG";
        g.Title = "Command and Conquer Generals";
        g.Extension = ".rep";
        g.DbPage = 1;
        g.Icon = 24;
        g.FactionImageList = 2;
        setImages(g, {15, 17, 16, 18});
        g.FactionBase = 2;
        g.FactionNames = {"Observer", "Random", "", "", "USA", "China", "GLA"};
        g.FactionShortNames = {"Obs", "Rnd", "", "", "USA", "China", "GLA"};
        g.ColourBase = 1;
        g.ColourNames = kGeneralsColourNames;
        g.ColourValues = kGeneralsColourValues;
        g.Reader = ReaderKind::Sage;
        g.NewReplayCheck = ReplayCheckKind::FixedFile;
        g.InstallRow = InstallPathRow{"\\SOFTWARE\\Electronic Arts\\EA Games\\Generals",
                                      "InstallPath", "generals.exe"};
    }
    {
        GameClass& g = m_games[kCNC3];
        g.Flags = kGameFeatures[kCNC3];
        g.LastReplayName = "Last Replay";
        g.Code = "CNC3";
        g.Title = "Command and Conquer 3 Tiberium Wars";
        g.Extension = ".CNC3Replay";
        // IdCaption and ProfileLink are set for kCNC3, kCoH and kSUPCOM, the three games whose
        // feature rows include kPlayerId; each link holds one %s for the player.
        g.IdCaption = "Player ID";
        g.ProfileLink = "/my_profile/my_cc3_profile/Persona.aspx?PID=%s";
        g.DbPage = 2;
        g.Icon = 33;
        g.FactionImageList = 13;
        setImages(g, {13, 12, 10, 11});
        g.FactionBase = 2;
        g.FactionNames = {"Observer", "Random", "", "", "", "", "", "", "GDI", "NOD", "Scrin"};
        g.FactionShortNames = {"Obs", "Rnd", "", "", "", "", "", "", "GDI", "NOD", "Scrin"};
        g.ColourBase = 1;
        // Nine colours in this game's own order rather than the order of kGeneralsColourNames.
        g.ColourNames = {"Random", "Blue", "Yellow", "Green", "Orange",
                         "Pink", "Purple", "Red", "Cyan"};
        g.ColourValues = {0x000000, 0x0000FF, 0xD9D900, 0x008000, 0xFF8000,
                          0xFF88CA, 0x800080, 0xFF0000, 0x00E6E6};
        g.Reader = ReaderKind::Sage;
        g.NewReplayCheck = ReplayCheckKind::FixedFile;
    }
    {
        GameClass& g = m_games[kROTWK];
        g.Flags = kGameFeatures[kROTWK];
        g.LastReplayName = "Last Replay";
        g.Code = "ROTWK";
        g.Title = "Lord Of The Rings - Rise of the Witch-King";
        g.Extension = ".bfme2replay";
        g.DbPage = 5;
        g.Icon = 28;
        g.FactionImageList = 5;
        setImages(g, {15, 17, 16, 18});
        g.FactionBase = 2;
        g.FactionNames = kBfme2Factions;
        // Appended after the copy, so kBFME2 keeps the shared lists without this entry.
        g.FactionNames.push_back("Angmar");
        g.FactionShortNames = kBfme2FactionShort;
        g.FactionShortNames.push_back("Ang");
        g.ColourBase = 1;
        g.ColourNames = kBfme2ColourNames;
        g.ColourValues = kBfme2ColourValues;
        g.Reader = ReaderKind::Sage;
        g.NewReplayCheck = ReplayCheckKind::FixedFile;
        g.InstallRow = InstallPathRow{
            "\\SOFTWARE\\Electronic Arts\\Electronic Arts\\The Lord of the Rings, The Rise of "
            "the Witch-king",
            "InstallDir", "lotrbfme2.exe"};
    }
    {
        GameClass& g = m_games[kROL];
        g.Flags = kGameFeatures[kROL];
        g.Code = "ROL";
        g.Title = "Rise Of The Legends";
        g.Extension = ".rec";
        g.DbPage = 3;
        g.Icon = 26;
        g.FactionImageList = 6;
        setImages(g, {5, 6, 8, 7});
        g.FactionBase = 2;
        g.FactionNames = {"Observer", "Random", "Alin", "", "Cuotl", "Vinci"};
        g.FactionShortNames = {"Obs", "Rnd", "Aln", "", "Cuo", "Vin"};
        g.ColourBase = 0;
        g.ColourNames = {"Red", "Blue", "Green", "Gold", "Cyan", "Orange", "Purple", "Pink"};
        g.ColourValues = {0xFF0000, 0x0000FF, 0x008000, 0xD9D900,
                          0x00CCCC, 0xFF8000, 0x800080, 0xFF80C0};
        // The only record with AiNames, which matches the only feature row with kAiLevelNames.
        g.AiNames = {"Easy", "Default", "Moderate", "Tough", "Tougher", "Toughest"};
        g.Reader = ReaderKind::RiseOfLegends;
        // No other record uses NewestPlaybackRec, and this record also has no LastReplayName.
        g.NewReplayCheck = ReplayCheckKind::NewestPlaybackRec;
        g.InstallRow = InstallPathRow{"\\SOFTWARE\\RISE_LEGENDSgame", "Path", "legends.exe"};
    }
    {
        GameClass& g = m_games[kCoH];
        g.Flags = kGameFeatures[kCoH];
        g.LastReplayName = "temp";
        g.Code = "CoH";
        g.Title = "Company of Heroes";
        g.Extension = ".rec";
        g.IdCaption = "UID";
        g.ProfileLink = "/player.php?player_name=%s";
        // The only record that sets ProfileByName.
        g.ProfileByName = true;
        g.DbPage = 0;
        g.Icon = 27;
        g.FactionImageList = 9;
        // Every image index is zero, as for kDoW and kSUPCOM.
        setImages(g, {0, 0, 0, 0});
        g.FactionBase = 0;
        // This record has no short names and no colours.
        g.FactionNames = {"Allied Rifle Company", "Axis Infantry Company"};
        g.ColourBase = 0;
        g.Reader = ReaderKind::Relic;
        // kCoH and kDoW share the Relic reader and the Relic map-caption rule.
        g.MapCaption = MapCaptionRule::Relic;
        g.NewReplayCheck = ReplayCheckKind::None;
        g.InstallRow =
            InstallPathRow{"\\SOFTWARE\\THQ\\Company of Heroes", "InstallDir", "RelicCOH.exe"};
    }
    {
        GameClass& g = m_games[kBFME];
        g.Flags = kGameFeatures[kBFME];
        g.LastReplayName = "00000000";
        g.Code = "BFME";
        g.Title = "Lord Of The Rings - The Battle for Middle-earth";
        g.Extension = ".rep";
        g.DbPage = 4;
        g.Icon = 29;
        g.FactionImageList = 10;
        setImages(g, {8, 1, 3, 2});
        g.FactionBase = 2;
        g.FactionNames = {"Observer", "Random", "", "", "", "Rohan", "Gondor", "Isengard",
                          "Mordor"};
        g.FactionShortNames = {"Obs", "Rnd", "", "", "", "Roh", "Gond", "Isen", "Mord"};
        g.ColourBase = 1;
        // Thirteen names, and the values below hold thirteen as well.
        g.ColourNames = {"Random", "Yellow", "Red", "Cherry Pink", "Blue",
                         "Bondi blue", "Green", "Moss green", "Orange", "Dark Yellow",
                         "Purple", "Pink", "Gray"};
        g.ColourValues = {0x000000, 0xFFE200, 0xFF0000, 0xB76289, 0x0000FF, 0x5986AB, 0x3CB245,
                          0x3E9980, 0xCF8744, 0xCFAF49, 0x9966CC, 0xFFCBDB, 0x60675F};
        g.Reader = ReaderKind::Sage;
        g.NewReplayCheck = ReplayCheckKind::FixedFile;
        g.InstallRow = InstallPathRow{
            "\\SOFTWARE\\Electronic Arts\\EA Games\\The Battle for Middle-earth", "InstallPath",
            "lotrbfme.exe"};
    }
    {
        GameClass& g = m_games[kDoW];
        g.Flags = kGameFeatures[kDoW];
        g.Code = "DoW";
        g.Title = "Dawn of War: Dark Crusade";
        g.Extension = ".rec";
        g.DbPage = 0;
        g.Icon = 30;
        g.FactionImageList = 11;
        setImages(g, {0, 0, 0, 0});
        g.FactionBase = 0;
        // Seven factions from id 0, with no Observer or Random entries and no short names.
        g.FactionNames = {"Tau", "Necron", "Imperial Guard", "Orks", "Space Marines",
                          "Chaos Marines", "Eldar"};
        g.ColourBase = 0;
        g.Reader = ReaderKind::Relic;
        g.MapCaption = MapCaptionRule::Relic;
        g.NewReplayCheck = ReplayCheckKind::None;
        // The registry row gives the install folder; Dark Crusade's own program is started.
        g.InstallRow = InstallPathRow{"\\SOFTWARE\\THQ\\Dawn of War - Dark Crusade",
                                      "InstallLocation", "DarkCrusade.exe"};
    }
    {
        GameClass& g = m_games[kSUPCOM];
        g.Flags = kGameFeatures[kSUPCOM];
        g.LastReplayName = "LastGame";
        g.Code = "SUPCOM";
        g.Title = "Supreme Commander";
        g.Extension = ".SupremeCommanderReplay";
        // Files with this extension are read with this record as well; ReadForgedAllianceReplay
        // sets kSUPCOM as their game.
        g.OtherExtensions = {".scfareplay"};
        g.IdCaption = "Player ID";
        g.ProfileLink = "/scstats/player/ByGametype.aspx?PlayerID=%s";
        g.DbPage = 0;
        g.Icon = 31;
        g.FactionImageList = 12;
        setImages(g, {0, 0, 0, 0});
        g.FactionBase = 0;
        // Three names, for ids 0 to 2. ReadForgedAllianceReplay can give id 3, which has no name
        // here.
        g.FactionNames = {"UEF", "Aeon", "Cybran"};
        g.FactionShortNames = {"UEF", "Aeon", "Cybr"};
        g.ColourBase = 0;
        // Eleven names and eleven values. colourOf in ReadForgedAllianceReplay takes the last
        // entry as the unknown colour, so "Unknown" must stay last.
        g.ColourNames = {"Red", "Green", "Blue", "Gold", "White", "Teal",
                         "Black", "Brown", "Light Green", "Light Red", "Unknown"};
        g.ColourValues = {0xEF0808, 0x006500, 0x101CD6, 0xDEA621, 0xC0C0C0, 0x294D4A,
                          0x000000, 0x4A0400, 0x298A52, 0xFF4500, 0x000000};
        g.Reader = ReaderKind::SupCom;
        g.NewReplayCheck = ReplayCheckKind::None;
    }
    {
        GameClass& g = m_games[kBFME2];
        g.Flags = kGameFeatures[kBFME2];
        g.LastReplayName = "Last Replay";
        g.Code = "BFME2";
        g.Title = "Lord Of The Rings - The Battle for Middle-earth II";
        g.Extension = ".bfme2replay";
        g.DbPage = 5;
        g.Icon = 25;
        g.FactionImageList = 5;
        setImages(g, {15, 17, 16, 18});
        g.FactionBase = 2;
        g.FactionNames = kBfme2Factions;
        g.FactionShortNames = kBfme2FactionShort;
        g.ColourBase = 1;
        g.ColourNames = kBfme2ColourNames;
        g.ColourValues = kBfme2ColourValues;
        g.Reader = ReaderKind::Sage;
        g.NewReplayCheck = ReplayCheckKind::FixedFile;
        g.InstallRow = InstallPathRow{
            "\\SOFTWARE\\Electronic Arts\\Electronic Arts\\The Battle for Middle-earth II",
            "InstallDir", "lotrbfme2.exe"};
    }
}

// The search is linear and case-insensitive through text::iequals; -1 when no Code matches.
int GameCatalogue::indexOfCode(std::string_view code) const {
    for (int i = 0; i < kGameCount; ++i) {
        if (text::iequals(m_games[static_cast<std::size_t>(i)].Code, code)) return i;
    }
    return -1;
}

GameCatalogue BuildGameCatalogue(const platform::Registry& registry) {
    GameCatalogue catalogue;
    for (int i = 0; i < kGameCount; ++i) {
        // Only games with an InstallRow get an InstallPath here.
        GameClass& g = catalogue.at(i);
        if (g.InstallRow) {
            // RegistryPath gets the root, key, value name and executable, and its result is stored
            // as it comes back.
            g.InstallPath = RegistryPath(registry, platform::RegistryRoot::LocalMachine,
                                         g.InstallRow->key, g.InstallRow->valueName,
                                         g.InstallRow->executable);
        }
    }
    // The only replay folder known before discovery: Rise of Legends keeps its
    // recordings under the user's documents. No documents folder, no replay folder.
    const std::string personal = RegistryPath(registry, platform::RegistryRoot::CurrentUser,
                                              platform::kShellFoldersKey, platform::kPersonalFolder, "");
    // An empty lookup leaves kROL without a ReplayFolder. Otherwise the fixed subfolder is
    // appended to the documents path as it was read.
    if (!personal.empty()) {
        catalogue.at(kROL).ReplayFolder = personal + "My Games\\Rise Of Legends\\";
    }
    return catalogue;
}

}  // namespace vx
