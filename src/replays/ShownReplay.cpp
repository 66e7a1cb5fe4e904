/*
 * Turns one read replay into the texts, images and colours the replay view paints, touching no
 * window. Build copies the replay and adjusts the copy: version label, short file name, map key
 * and the factions of a live game. It then fills the eight grid rows through buildRow. The row
 * queries afterwards read only those rows and the copied summary. FileSizeText and
 * MapPreviewFolder stand alone.
 */
#include "replays/ShownReplay.h"

#include "core/Text.h"
#include "platform/FileBusy.h"
#include "platform/SamePath.h"
#include "replays/GameCatalogue.h"
#include "replays/SummaryLabels.h"

namespace vx {

namespace {

std::size_t column(GridColumn c) {
    return static_cast<std::size_t>(c);
}

// slot is the player held in the ShownReplay's own copy, so clearing its faction for a live game
// changes the stored summary too. Kinds other than 'H' and 'C' give an unfilled row that may still
// carry the recorder mark.
ShownRow buildRow(PlayerSlot& slot, int index, const ReplayRead& read, const GameClass& game,
                  const GameClass& first, bool live) {
    ShownRow row;
    const ReplaySummary& rec = read.summary;
    row.recorder = rec.RecorderSlot != kUnknownRecorder && index == rec.RecorderSlot;
    if (slot.Kind != 'H' && slot.Kind != 'C') return row;
    row.filled = true;
    const bool human = slot.Kind == 'H';
    row.text[column(GridColumn::Kind)] = human ? "Human" : "Computer";
    row.text[column(GridColumn::Name)] = human ? slot.Name : summary_text::ComputerName(slot, game);
    // A running game shows no factions at all.
    if (live) slot.Faction = -1;
    // Faction -2 gets the observer image. Otherwise the image is the faction plus one, so faction
    // 0 gives image 1 and a live game's -1 gives image 0.
    if (slot.Faction == -2) {
        row.factionImage = game.ObserverImage;
    } else {
        row.factionImage = slot.Faction + 1;
        row.revealedMark = game.has(kRandomReveal) && read.RevealedRandom[static_cast<std::size_t>(index)] && !live;
    }
    row.text[column(GridColumn::Faction)] = game.factionName(slot.Faction);
    // Without known colours every player shows catalogue entry 0's first colour. A colour the game
    // cannot index leaves row.colour empty.
    if (game.has(kColoursKnown)) {
        row.text[column(GridColumn::Colour)] = game.colourName(slot.Colour);
        if (const auto c = game.colourIndex(slot.Colour)) row.colour = game.ColourValues[*c];
    } else {
        row.text[column(GridColumn::Colour)] = first.ColourNames[0];
        row.colour = first.ColourValues[0];
    }
    row.text[column(GridColumn::Team)] = summary_text::TeamName(slot.Team);
    // Only humans get an identity and a state. Map hacking is checked before the special list.
    if (human) {
        row.text[column(GridColumn::Uid)] = slot.Uid;
        if (slot.MapHacker) {
            row.state = PlayerState::MapHacker;
            row.stateImage = game.MapHackerImage;
        } else if (slot.Special) {
            row.state = PlayerState::Special;
            row.stateImage = game.SpecialImage;
        } else {
            row.state = PlayerState::Player;
            row.stateImage = game.PlayerImage;
        }
    }
    return row;
}

}  // namespace

// Rounds up to whole kilobytes and groups the digits by three. For example, 1500000 bytes give
// 1501023 / 1024 = 1465, written "1,465 KB", and 0 bytes give "0 KB".
std::string FileSizeText(std::uint64_t bytes) {
    const std::string digits = std::to_string((bytes + 1023) / 1024);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out + " KB";
}

// An empty LastReplayName never counts as live. The busy probe runs last, only once folder and
// name match.
bool ShownReplay::IsLiveReplay(const std::string& path, const GameClass& game, const std::string& replayFolder) {
    const std::filesystem::path file(path);
    // The folder chosen in a dialog comes without a trailing separator: the
    // folders are compared, not their spelling.
    return !game.LastReplayName.empty() && platform::SamePath(file.parent_path(), replayFolder) &&
           file.filename().string() == game.LastReplayName + game.Extension && platform::IsFileBusy(file);
}

ShownReplay ShownReplay::Build(const ReplayRead& read, const GameCatalogue& games, const ShownReplayInputs& in) {
    ShownReplay s;
    s.read = read;
    ReplaySummary& rec = s.read.summary;
    // Game ids at or past kGameCount fall back to entry 0, both for the lookup and for the stored
    // index.
    s.game = rec.Game < kGameCount ? rec.Game : 0;
    const GameClass& game = games[s.game];
    s.live = in.live;

    s.buildLine = rec.BuildDate;
    // rec.Version is replaced by its label before versionLine is built from it. The patch label is
    // only added when the replay has an ExeId.
    assignLimited(rec.Version, VersionLabel(rec, rec.Version), limits::kVersion);
    const std::string label = rec.ExeId.empty() ? std::string() : in.patchLabel;
    s.versionLine = label.empty() ? rec.Version : rec.Version + " (" + label + ")";
    s.backgroundBehindAll = (read.RevealMarker && game.has(kRandomReveal)) || (!label.empty() && s.game == kBFME2);
    s.settingsLine = rec.SettingsText;
    s.ratingText = summary_text::RatingText(rec.Rating);
    s.idCaption = game.has(kPlayerId) ? game.IdCaption : std::string("UID");
    s.patchOpen = !game.has(kNoPatch);
    rec.FileName = summary_text::ShortFileName(rec.FileName);
    s.ingameFileName = "Ingame File Name:  " + rec.FileName;

    for (int i = 0; i < kGridRows; ++i) {
        s.rows[static_cast<std::size_t>(i)] =
            buildRow(rec.Players[static_cast<std::size_t>(i)], i, s.read, game, games[0], in.live);
    }

    // MapCaption rewrites rec.Map, so mapKey must be taken after it to name the preview picture.
    s.mapCaption = MapCaption(rec, games);
    s.mapKey = rec.Map;

    if (in.fileSize) s.sizeText = "File Size: " + FileSizeText(*in.fileSize);
    s.gameType = rec.GameType;
    s.gameModeLine = summary_text::GameModeLine(rec, game);
    s.dateLine = summary_text::DateLine(rec, game, in.today);
    s.lengthLine = summary_text::LengthLine(rec, game);
    return s;
}

// Games without known colours give entry 0's first colour. An occupied row gives its player's
// colour, or nullopt when the colour has no index. An empty or out-of-range row uses the colour at
// ColourBase - 1, and ColourBase 0 gives nullopt.
std::optional<std::uint32_t> ShownReplay::selectionColour(int row, const GameCatalogue& games) const {
    const GameClass& shown = games[game];
    if (!shown.has(kColoursKnown)) return games[0].ColourValues[0];
    const ReplaySummary& rec = read.summary;
    if (row >= 0 && row < kGridRows && rec.Players[static_cast<std::size_t>(row)].Kind != 'X') {
        if (const auto c = shown.colourIndex(rec.Players[static_cast<std::size_t>(row)].Colour)) {
            return shown.ColourValues[*c];
        }
        return std::nullopt;
    }
    if (shown.ColourBase > 0) return shown.ColourValues[static_cast<std::size_t>(shown.ColourBase - 1)];
    return std::nullopt;
}

std::pair<std::string, std::string> ShownReplay::balloon(int row, GridColumn column,
                                                         const std::string& specialReason) const {
    // There is no balloon on a row without a name. The Kind column speaks only for the recorder.
    // The State column tests map hacking before the special list, so a player in both shows the
    // map-hacker text.
    if (row < 0 || row >= kGridRows) return {};
    const ShownRow& r = rows[static_cast<std::size_t>(row)];
    if (r.text[static_cast<std::size_t>(GridColumn::Name)].empty()) return {};
    const ReplaySummary& rec = read.summary;
    const PlayerSlot& slot = rec.Players[static_cast<std::size_t>(row)];
    const std::string info = "Information";
    if (column == GridColumn::Kind && r.recorder) return {info, "This player saved this replay file"};
    if (column != GridColumn::State) return {};
    if (slot.MapHacker) return {info, "Player is Map Hacker! (by UID)"};
    if (slot.Special) return {"Player is in Special List!", "Reason:\r\n  " + specialReason};
    return {info, "Nothing suspicious here"};
}

namespace {
// A static empty string lets uid and name return a reference for rows outside the grid.
const std::string kNone;
}  // namespace

const std::string& ShownReplay::uid(int row) const {
    if (row < 0 || row >= kGridRows) return kNone;
    return rows[static_cast<std::size_t>(row)].text[static_cast<std::size_t>(GridColumn::Uid)];
}

const std::string& ShownReplay::name(int row) const {
    if (row < 0 || row >= kGridRows) return kNone;
    return rows[static_cast<std::size_t>(row)].text[static_cast<std::size_t>(GridColumn::Name)];
}

const std::string& ShownReplay::whoisValue(int row, const GameClass& g) const {
    return g.has(kPlayerId) && g.ProfileByName ? name(row) : uid(row);
}

// Both the row's filled flag and the summary slot's kind must say human.
bool ShownReplay::human(int row) const {
    return row >= 0 && row < kGridRows && rows[static_cast<std::size_t>(row)].filled &&
           read.summary.Players[static_cast<std::size_t>(row)].Kind == 'H';
}

RowCommands ShownReplay::commands(int row, const GameClass& g, bool gridFilled) const {
    RowCommands c;
    // With the grid empty every entry stays off. Copying the address needs an identity and a game
    // without player ids. Whois also works by name where profiles go by name.
    if (!gridFilled) return c;
    const bool hasUid = !uid(row).empty();
    c.addSpecial = hasUid;
    c.copyUid = hasUid;
    c.copyName = human(row);
    c.copyAddress = hasUid && !g.has(kPlayerId);
    c.whois = hasUid || (g.has(kPlayerId) && g.ProfileByName && !name(row).empty());
    return c;
}

// Index kCCG takes kZH's Code; every other game uses its own.
std::string MapPreviewFolder(const GameCatalogue& games, int game) {
    return game == kCCG ? games[kZH].Code : games[game].Code;
}

}  // namespace vx
