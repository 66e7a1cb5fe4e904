/*
 * Reads the head of Company of Heroes and Dawn of War recordings into a replay summary.
 * ReadRelicReplay reads a first block and picks the game from the three-letter tag at byte 4. For
 * Dawn of War it rereads a much larger block. readChunks then walks the chunk tags in file order:
 * DATADATA, DATABASE, then each DATAINFO. It cuts the view forward with cutTo, so offsets count
 * from the current chunk. Fields filled before a FormatError are kept, and the read still counts
 * as valid.
 */
#include "replays/RelicReader.h"

#include "core/Text.h"
#include "replays/ByteView.h"
#include "replays/ReaderHelpers.h"
#include "replays/ReplayBytes.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayRead.h"

namespace vx {

namespace {

// Size of the first read, which is also the whole read for Company of Heroes; Dawn of War heads
// are reread up to kDawnOfWarLimit.
constexpr std::size_t kHeadLimit = 1600;
constexpr std::size_t kDawnOfWarLimit = 327680;

// Each label ends in ", " so labels can be joined; an unknown code gives "" and is skipped by the
// caller.
const char* winCondition(std::uint32_t code) {
    switch (code) {
        case 0x042348D9:
            return "Game Timer, ";
        case 0x2BD05ECA:
            return "Control Area, ";
        case 0x6CA81499:
            return "Destroy HQ, ";
        case 0x74C54396:
            return "Take and Hold, ";
        case 0x931DD8F4:
            return "Sudden Death, ";
        case 0xA9E41ABB:
            return "Annihilation, ";
        case 0xB2388375:
            return "Assassinate, ";
        case 0xE3CBCB5E:
            return "Economic Victory, ";
        default:
            return "";
    }
}

// Company of Heroes game type by code; any other code reads "Unknown".
const char* gameTypeName(std::uint32_t code) {
    if (code == 0x93681A82) return "Victory Point Control";
    if (code == 0x15ACAB73) return "Anihilation";
    return "Unknown";
}

// A Dawn of War race by its first letter; nullopt for a race it does not know.
std::optional<std::int8_t> dawnOfWarRace(char first) {
    switch (first) {
        case 't':
            return 0;
        case 'n':
            return 1;
        case 'g':
            return 2;
        case 'o':
            return 3;
        case 's':
            return 4;
        case 'c':
            return 5;
        case 'e':
            return 6;
        default:
            return std::nullopt;
    }
}

// Faction id that shows as unknown, for races the game table lacks.
constexpr std::int8_t kUnknownFaction = 14;

// Drops everything before the first occurrence of tag, so later offsets count from the tag; an
// absent tag throws and ends the read there.
std::size_t cutTo(std::string_view& head, std::string_view tag) {
    const std::size_t pos = head.find(tag);
    if (pos == std::string_view::npos) throw FormatError("chunk missing");
    head.remove_prefix(pos);
    return pos;
}

// The chunks after the game tag: date, length, map, file name, settings and
// players. Any FormatError ends the reading with what was read.
void readChunks(const ReplayContext& ctx, ReplaySummary& rec, std::string_view head) {
    const bool coh = rec.Game == kCoH;
    const GameClass& game = ctx.game(rec.Game);

    if (coh) {
        // The stamp is UTF-16 text 12 bytes into the head, with date and time split at the first
        // space; without a space the whole stamp is the date and Time is empty.
        const std::string stamp = wideTextAtOffset(head, 12).text;
        const std::size_t space = stamp.find(' ');
        assignLimited(rec.Date, stamp.substr(0, space), limits::kDate);
        assignLimited(rec.Time, space == std::string::npos ? std::string() : stamp.substr(space + 1),
                      limits::kTime);
    }

    cutTo(head, "DATADATA");
    {
        const ByteView view(head);
        const std::size_t relic = view.find("Relic");
        if (relic < 4) throw FormatError("no length before Relic");
        // The 32-bit value just before "Relic", divided by 8, is Length: 4800 gives 600.
        rec.Length = static_cast<std::int32_t>(view.le32(relic - 4) / 8);

        const std::size_t data = view.find("DATA:", 12);
        const std::size_t first = view.find("\\", data + 6);
        const std::size_t second = view.find("\\", first + 1);
        // The map name starts after the second backslash following "DATA:" and stops four bytes
        // before the next run of three zero bytes.
        const std::size_t start = second + 1;
        const std::size_t zeros = view.find(std::string_view("\0\0\0", 3), start);
        if (zeros < start + 4) throw FormatError("map name too short");
        const std::string name = text::fromAnsi(head.substr(start, zeros - 4 - start));
        // Map is stored as the game code, a backslash and the name.
        assignLimited(rec.Map, game.Code + "\\" + name, limits::kMap);
    }

    cutTo(head, "DATABASE");
    {
        const ByteView view(head);
        // A 32-bit count of UTF-16 units lies 5 bytes after the tag; a count larger than the whole
        // head is refused before slicing.
        const std::size_t p = view.find(coh ? "KTPV" : "TRSR") + 5;
        const std::uint32_t units = view.le32(p);
        if (units > head.size()) throw FormatError("name past the end");
        rec.FileName = text::fromUtf16LE(view.sub(p + 4, std::size_t{units} * 2));
        const std::size_t run = view.find(std::string_view("\0\0\0\0", 4), p + 4);
        // The settings are read at fixed distances from the first four-zero run after the file
        // name.
        if (coh) {
            rec.SettingsText = std::string("Game Type: ") + gameTypeName(view.le32(run + 9));
        } else {
            const std::size_t q = run + 5;
            rec.SettingsText = "Win Conditions: ";
            // Dawn of War lists a count of 32-bit condition codes; known ones are joined and the
            // last ", " is cut, so two known ones read "Win Conditions: Annihilation,
            // Assassinate", and none reads "N/A".
            const std::uint32_t count = view.le32(q);
            bool any = false;
            for (std::uint32_t k = 0; k < count; ++k) {
                const char* condition = winCondition(view.le32(q + 4 + 4 * std::size_t{k}));
                if (*condition != '\0') {
                    rec.SettingsText += condition;
                    any = true;
                }
            }
            if (any) {
                rec.SettingsText.resize(rec.SettingsText.size() - 2);
            } else {
                rec.SettingsText += "N/A";
            }
        }
    }
    rec.ExeId.clear();

    cutTo(head, "DATAINFO");
    std::optional<std::int8_t> reference;
    // Each pass reads one DATAINFO chunk into the next slot and stops when no further DATAINFO
    // follows, so slots without a chunk keep Kind 'X'.
    for (PlayerSlot& slot : rec.Players) {
        const ByteView view(head);
        const std::size_t o = coh ? 32 : 24;
        // The name ends at its zero code unit; a control character right before
        // it is not part of the name.
        const WideText text = wideTextAtOffset(head, o);
        std::size_t units = text.units;
        if (units > 0 && view.le16(o + 2 * (units - 1)) < 32) --units;
        const std::size_t i = o + 2 * units - 1;  // last byte of the name
        assignLimited(slot.Name, text::fromUtf16LE(view.sub(o, 2 * units)), limits::kName);

        // Only a name starting with a printable character makes a human; otherwise only the Name
        // is written.
        if (units > 0 && view.le16(o) >= 32) {
            slot.Kind = 'H';
            if (!coh) {
                // Dawn of War: the team is the byte five past the name's last byte, or 0 when that
                // lies beyond the head.
                slot.Team = i + 5 < head.size()
                                ? static_cast<std::int8_t>(view.at(i + 5))
                                : std::int8_t{0};
            }
            // The race starts after the control bytes that follow the name and ends at a zero
            // pair.
            const std::size_t raceAt = view.skipBelow(i + 1, 32);
            const std::size_t raceEnd = view.findZeroPair(raceAt);
            const std::string_view race = head.substr(raceAt, raceEnd - raceAt);
            if (coh) {
                // Faction is 0 when the race's second letter is 'l', else 1; team is 0 for players
                // sharing the first human's faction, so factions 1, 0, 1 give teams 0, 1, 0.
                slot.Faction = race.size() > 1 && race[1] == 'l' ? 0 : 1;
                if (!reference) reference = slot.Faction;
                slot.Team = slot.Faction == *reference ? 0 : 1;
            } else {
                slot.Faction = dawnOfWarRace(race.empty() ? '\0' : race[0]).value_or(kUnknownFaction);
            }
            slot.MapHacker = false;
            slot.Special = false;
            slot.Uid.clear();
            slot.Port.clear();
            slot.Colour = -1;
            rec.RecorderSlot = kUnknownRecorder;
        }

        // Searching from 1 skips the current DATAINFO tag.
        const std::size_t next = head.find("DATAINFO", 1);
        if (next == std::string_view::npos) break;
        head.remove_prefix(next);
    }
}

}  // namespace

ReadResult ReadRelicReplay(const ReplayContext& ctx, ReplayInput& input, unsigned options,
                           ReplayRead& out) {
    ReplaySummary& rec = out.summary;
    std::string head = ReadReplayBytes(input, rec, options, false, kHeadLimit, kHeadLimit);
    if (head.empty()) return ReadResult::NotAReplay("the file is empty");
    // Every slot starts as 'X'; readChunks marks humans as 'H'.
    for (auto& slot : rec.Players) slot.Kind = 'X';

    // The tag is bytes 4..6; a head shorter than 7 bytes gives an empty tag and is not a replay.
    const std::string_view tag =
        head.size() >= 7 ? std::string_view(head).substr(4, 3) : std::string_view();
    if (tag == "COH") {
        rec.Game = kCoH;
    } else if (tag == "dxp") {
        rec.Game = kDoW;
        // The whole Dawn of War head in one read; the first block is in it again.
        head = ReadReplayBytes(input, rec, options, false, kDawnOfWarLimit, kDawnOfWarLimit);
    } else {
        return ReadResult::NotAReplay("no Relic game tag", 4);
    }
    // Once the tag is known the read is valid, even if readChunks stopped early.
    try {
        readChunks(ctx, rec, head);
    } catch (const FormatError&) {
        // Past the game tag the reading ends quietly with what it found.
    }
    return ReadResult::Valid();
}

}  // namespace vx
