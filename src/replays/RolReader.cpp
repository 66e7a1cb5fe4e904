/*
 * Reads the text header of a ROL recording line by line and fills the shared summary. It takes the
 * seed and map from the game-setup line, fills up to eight slots from consecutive player lines,
 * and records whether the game was a quick match. RolAttribute pulls each quoted value out of a
 * line, and readPlayer turns one player line into a slot. A missing player line or a non-numeric
 * player attribute ends the read early, still as a valid replay. The host is filed in the player
 * databases only when a server address follows the game-info block.
 */
#include "replays/RolReader.h"

#include "core/Numbers.h"
#include "core/Text.h"
#include "replays/PlayerDatabaseHook.h"
#include "replays/PlayerFiling.h"
#include "replays/ReaderHelpers.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayBytes.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayLines.h"
#include "replays/ReplayRead.h"

namespace vx {

// The value starts two characters past the first match of name, skipping '=' and the opening
// quote: in seed="42" the name at 0 gives start 6 and the value "42". A match inside a longer
// attribute name counts too.
std::string RolAttribute(std::string_view line, std::string_view name) {
    const std::size_t at = line.find(name);
    if (at == std::string_view::npos || name.empty()) return {};
    const std::size_t start = at + name.size() + 2;
    if (start > line.size()) return {};
    const std::size_t quote = line.find('"', start);
    if (quote == std::string_view::npos) return {};
    return std::string(line.substr(start, quote - start));
}

namespace {

bool startsWith(std::string_view line, std::string_view tag) {
    return line.substr(0, tag.size()) == tag;
}

// A player attribute as a number, or nothing when it is not one.
std::optional<std::int32_t> numberAttribute(std::string_view line, std::string_view name) {
    return numbers::parseInt(RolAttribute(line, name));
}

std::int8_t asByte(std::int32_t v) {
    // Keeps the low eight bits read as signed, so 255 and -1 both become -1 and 256 becomes 0.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(v & 0xFF));
}

// Reads one <PLAYER line into slot; false when a number attribute is not a
// number, which ends the reading (successfully).
bool readPlayer(const std::string& line, PlayerSlot& slot) {
    // readPlayer never sets a uid, so this drops one left by an earlier read; only slot 1 may get
    // one later, from the server address.
    slot.Uid.clear();
    const auto flags = numberAttribute(line, "flags");
    if (!flags) return false;
    // flags 0 is an empty slot, 3 a human, and any other number a computer.
    slot.Kind = *flags == 0 ? 'X' : (*flags == 3 ? 'H' : 'C');
    const auto tribe = numberAttribute(line, "tribe");
    if (!tribe) return false;
    // tribe 16 is random (-1); 0, 2 and 3 are kept as they are; every other value, 1 included,
    // becomes an observer (-2).
    if (*tribe == 16) {
        slot.Faction = -1;
    } else if (*tribe == 0 || *tribe == 2 || *tribe == 3) {
        slot.Faction = static_cast<std::int8_t>(*tribe);
    } else {
        slot.Faction = -2;
    }
    const auto who = numberAttribute(line, "who");
    if (!who) return false;
    slot.Colour = (*who >= 0 && *who <= 7) ? static_cast<std::int8_t>(*who) : 0;
    const auto team = numberAttribute(line, "team");
    if (!team) return false;
    // Values up to 4 pass through asByte, so a negative team keeps its low byte (-1 stays -1);
    // values above 4 become -1.
    slot.Team = *team <= 4 ? asByte(*team) : -1;
    const auto diff = numberAttribute(line, "diff");
    if (!diff) return false;
    slot.AiLevel = (*diff >= 0 && *diff <= 5) ? static_cast<std::uint8_t>(*diff) : 1;
    assignAnsi(slot.Name, RolAttribute(line, "name"), limits::kName);
    return true;
}

// The host is the one player whose identity the recording holds.
void fileHost(const ReplayContext& ctx, ReplaySummary& rec, unsigned options) {
    PlayerDatabaseHook* db = ctx.databases;
    if ((options & kNoDatabaseUpdate) != 0 || db == nullptr || !db->databasesLoaded()) return;
    // The host is filed as slot 1, the only slot that gets a uid.
    FilePlayer(*db, rec, 1);
}

}  // namespace

ReadResult ReadRolReplay(const ReplayContext& ctx, ReplayInput& input, unsigned options,
                         ReplayRead& out) {
    if (!input.wide && !input.source.isOpen()) return ReadResult::NotAReplay("not open");
    ReplayLines lines(input);
    lines.next();
    // The first line is thrown away; the second must be exactly "<ROOT>", untrimmed.
    if (lines.next() != "<ROOT>") return ReadResult::NotAReplay("no <ROOT> line");
    const std::string setup = text::trim(lines.next());
    if (!startsWith(setup, "<GAMESETUPDATA")) return ReadResult::NotAReplay("no <GAMESETUPDATA line");

    ReplaySummary& rec = out.summary;
    rec.Game = kROL;
    // A missing or non-numeric seed is stored as -1.
    rec.Seed = numbers::parseInt(RolAttribute(setup, "seed")).value_or(-1);
    // The quick check stops here, so every other field keeps what an earlier read left.
    if ((options & kQuickHeaderCheck) != 0) return ReadResult::Valid();
    // Rated recordings carry the marker like every other replay.
    if ((options & kNoRatingMarker) == 0) ReadRatingMarker(input, rec);

    std::string map = text::fromAnsi(RolAttribute(setup, "map_file"));
    const std::size_t paren = map.find(')');
    // Keeps the text after the first ')', or drops seven characters when there is none, then drops
    // the last four: "x)Plains.map" becomes "Plains".
    map = paren == std::string::npos ? text::dropChars(map, 7) : map.substr(paren + 1);
    map = text::leftChars(map, text::charCount(map) >= 4 ? text::charCount(map) - 4 : 0);
    assignLimited(rec.Map, "ROL\\" + map, limits::kMap);

    // These fields are not in a ROL header and are reset so nothing from a previous replay shows;
    // every slot starts empty and unflagged.
    rec.SettingsText = "Starting Cash: $N/A";
    rec.Date.clear();
    rec.Time.clear();
    rec.Version.clear();
    rec.BuildDate.clear();
    rec.MapTitle.clear();
    for (auto& slot : rec.Players) {
        slot.Kind = 'X';
        slot.MapHacker = false;
        slot.Special = false;
    }

    std::string line;
    // Blank lines end this search as well, and readPlayer then gets the empty line.
    do {
        line = text::trim(lines.next());
    } while (!line.empty() && !startsWith(line, "<PLAYER"));

    for (std::size_t i = 0; i < rec.Players.size(); ++i) {
        if (!readPlayer(line, rec.Players[i])) return ReadResult::Valid();
        if (i + 1 < rec.Players.size()) {
            line = text::trim(lines.next());
            if (!startsWith(line, "<PLAYER")) return ReadResult::Valid();
        }
    }

    // The game-info block ends the header. A file without its closing line
    // ends the search at its end instead of reading empty lines for ever.
    for (;;) {
        if (lines.exhausted()) break;
        if (startsWith(text::trim(lines.next()), "</GAME_")) break;
    }
    // Assumed true and cleared only when the line after the game-info block opens a multiplayer
    // element.
    rec.QuickMatch = true;
    if (!startsWith(text::trim(lines.next()), "<MULTIP")) return ReadResult::Valid();
    rec.QuickMatch = false;
    const std::string uid = IpToUid(RolAttribute(text::trim(lines.next()), "server_ip"));
    // An empty uid leaves the host without one and skips filing.
    if (!uid.empty()) {
        assignLimited(rec.Players[0].Uid, uid, limits::kUid);
        fileHost(ctx, rec, options);
    }
    return ReadResult::Valid();
}

}  // namespace vx
