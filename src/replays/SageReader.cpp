/*
 * Summarises the head of SAGE replays (kZH, kCCG, kBFME, kBFME2, kROTWK and kCNC3). ReadSageReplay
 * reads the head bytes, and SummariseSageHead picks the game from the six-byte magic. It then
 * reads the binary header, the key=value setup text and, through SlotCursor, the slot list; kCNC3
 * also reads a trailer after that text and the file's footer. Malformed data throws FormatError,
 * which becomes a not-a-replay result. Only a full parse reveals the random factions and colours
 * from the seed.
 */
#include "replays/SageReader.h"

#include <array>

#include "core/Numbers.h"
#include "core/Text.h"
#include "replays/ByteView.h"
#include "replays/PlayerDatabaseHook.h"
#include "replays/PlayerFiling.h"
#include "replays/ReaderHelpers.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayBytes.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayRead.h"
#include "replays/SageRandom.h"
#include "replays/SetupText.h"

namespace vx {

namespace {

constexpr std::size_t kHeadQuickLimit = 256;
constexpr std::size_t kHeadLimit = 1024;
// Bytes read back from the end of the file to find the frame count.
constexpr std::size_t kFooterBytes = 31;
constexpr std::size_t kMaxOnlineIds = 8;

// The online player ids listed in a C&C3 header (at most one per slot).
struct OnlineIds {
    std::array<std::uint32_t, kMaxOnlineIds> values{};
    // Number of ids filled in values, at most kMaxOnlineIds.
    std::size_t count = 0;
};

bool isBfmeFamily(int game) {
    return game == kBFME || game == kBFME2 || game == kROTWK;
}

std::int32_t toInt(std::string_view field) {
    const auto v = numbers::parseInt(field);
    // Throwing here makes any non-numeric field reject the whole replay.
    if (!v) throw FormatError("not a number");
    return *v;
}

// Numbers stored in one signed byte keep their low eight bits.
std::int8_t toSignedByte(std::string_view field) {
    // "255" and "-1" both give -1.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(toInt(field) & 0xFF));
}

// Date and time from the 16-byte block (year, month, day of week, day, hour, minute, ...).
void readDateTime(ReplaySummary& rec, const ByteView& head, std::size_t block) {
    const unsigned year = head.le16(block);
    const unsigned month = head.le16(block + 2);
    // The word at block+4 is skipped; minutes get a leading zero, so hour 14 and minute 5 give
    // "14:05".
    const unsigned day = head.le16(block + 6);
    const unsigned hour = head.le16(block + 8);
    const unsigned minute = head.le16(block + 10);
    assignLimited(rec.Date,
                  std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year),
                  limits::kDate);
    std::string minutes = std::to_string(minute);
    if (minutes.size() == 1) minutes.insert(0, "0");
    assignLimited(rec.Time, std::to_string(hour) + ":" + minutes, limits::kTime);
}

// The slot list of the game-setup text, consumed entry by entry. "Removing" a
// field moves the cursor past it and its separator.
class SlotCursor final {
public:
    // The list as stored; the ':' that the rules put in front of it is implied.
    explicit SlotCursor(std::string_view list) : m_text(list) {}

    // Kind letter of the next entry; skips the ':' and the letter.
    char takeKind() {
        // The first entry has no ':' in front, so its letter is at 0; later entries start at a
        // ':', with the letter one past it.
        if (m_atStart) {
            m_atStart = false;
            if (m_text.empty()) throw FormatError("slot entry missing");
            m_pos = 1;
            return m_text[0];
        }
        if (m_pos + 1 >= m_text.size()) throw FormatError("slot entry missing");
        const char kind = m_text[m_pos + 1];
        m_pos += 2;
        return kind;
    }
    // The text up to the next ',', which is removed with it.
    std::string_view takeField() {
        const std::size_t comma = m_text.find(',', m_pos);
        if (comma == std::string_view::npos) throw FormatError("missing ','");
        const std::string_view field = m_text.substr(m_pos, comma - m_pos);
        m_pos = comma + 1;
        return field;
    }
    // The text up to the next ':', which stays.
    std::string_view takeUntilColon(bool required) {
        std::size_t colon = m_text.find(':', m_pos);
        if (colon == std::string_view::npos) {
            if (required) throw FormatError("missing ':'");
            colon = m_text.size();
        }
        const std::string_view field = m_text.substr(m_pos, colon - m_pos);
        // The cursor stays on the ':' so the next takeKind can step over it.
        m_pos = colon;
        return field;
    }
    // Removes everything up to the next ':'.
    void skipToColon() {
        const std::size_t colon = m_text.find(':', m_pos);
        // With no ':' left the cursor goes to the end, and a following takeKind throws.
        m_pos = colon == std::string_view::npos ? m_text.size() : colon;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_atStart = true;
};

void fileInDatabases(const ReplayContext& ctx, ReplaySummary& rec, int slotNo, unsigned options) {
    PlayerSlot& slot = rec.Players[static_cast<std::size_t>(slotNo - 1)];
    // Flags are cleared first, so they stay false when no databases are loaded.
    slot.MapHacker = false;
    slot.Special = false;
    PlayerDatabaseHook* db = ctx.databases;
    const bool loaded = db != nullptr && db->databasesLoaded();
    if (!loaded) return;
    // A real uid (not empty, not "0") is filed unless updates are off. Otherwise kFlagsOnly only
    // looks up the Special and MapHacker lists.
    if ((options & kNoDatabaseUpdate) == 0 && !slot.Uid.empty() && slot.Uid != "0") {
        FilePlayer(*db, rec, slotNo);
    } else if ((options & kFlagsOnly) != 0 && slot.Uid != "0") {
        slot.Special = db->isOnList(rec, slotNo, DbType::Special);
        slot.MapHacker = db->isOnList(rec, slotNo, DbType::MapHacker);
    }
}

void parseSlots(const ReplayContext& ctx, ReplaySummary& rec, std::string_view slotList,
                unsigned options, const OnlineIds& onlineIds) {
    const int game = rec.Game;
    const bool cnc3 = game == kCNC3;
    std::size_t nextId = 0;
    SlotCursor cur(slotList);

    // All eight slots need an entry; a shorter list throws from takeKind and rejects the replay.
    for (int slotNo = 1; slotNo <= kSlotCount; ++slotNo) {
        PlayerSlot& slot = rec.Players[static_cast<std::size_t>(slotNo - 1)];
        const char kind = cur.takeKind();
        // An empty entry is taken as a lone letter, so the cursor already sits on the next ':'.
        if (kind != 'H' && kind != 'C') {
            slot.Kind = 'X';
            continue;
        }
        slot.Kind = kind;
        const bool human = kind == 'H';
        assignAnsi(slot.Name, cur.takeField(), limits::kName);
        if (human) {
            const std::string_view ip = cur.takeField();
            // kCNC3 ignores this address; its uids come from the header's online ids.
            if (!cnc3) assignAnsi(slot.Uid, ip, limits::kUid);
            assignAnsi(slot.Port, cur.takeField(), limits::kPort);
            cur.takeField();
        }

        std::int8_t colour = toSignedByte(cur.takeField());
        // Colours outside -1..12 become -1 (random), which the reveal may replace.
        if (colour > 12 || colour < -1) colour = -1;
        slot.Colour = colour;

        std::int8_t faction = toSignedByte(cur.takeField());
        // kCNC3 turns 1 into -1 (random) and 2 into -2 (observer). For other values, 0, 1,
        // anything above 13 or below -2 become 14.
        if (cnc3 && (faction == 1 || faction == 2)) {
            faction = static_cast<std::int8_t>(-faction);
        } else if (faction > 13 || faction == 0 || faction == 1 || faction < -2) {
            faction = 14;
        }
        slot.Faction = faction;

        if (human) {
            if (cnc3) {
                // kCNC3 humans take online ids in order, but observers and faction 3 take none and
                // clear the uid, as do humans past the end of the list.
                if (faction == -2 || faction == 3) {
                    slot.Uid.clear();
                } else if (nextId < onlineIds.count) {
                    slot.Uid = std::to_string(onlineIds.values[nextId++]);
                } else {
                    slot.Uid.clear();
                }
            } else if (text::charCount(slot.Uid) < 8) {
                // Other games pad the uid with leading zeros to eight characters: "1A2B" becomes
                // "00001A2B".
                slot.Uid.insert(0, 8 - text::charCount(slot.Uid), '0');
            }
        }

        cur.takeField();  // start position

        if (human) {
            std::int8_t team = toSignedByte(cur.takeField());
            // Teams outside -1..3 become 4.
            if (team > 3 || team < -1) team = 4;
            slot.Team = team;
            if (cnc3) {
                cur.takeField();
                cur.takeField();
                cur.takeField();
                // The last field is a clan tag. Any tag but "noesc" is put in front of the name,
                // with '|' when it ends in an ASCII letter or digit: tag "ABC" and name "Bob" give
                // "ABC|Bob", cut to 28 characters.
                const std::string tag = text::fromAnsi(cur.takeUntilColon(false));
                if (!tag.empty() && tag != "noesc") {
                    std::string prefix = tag;
                    const char last = tag.back();
                    if ((last >= '0' && last <= '9') || (last >= 'A' && last <= 'Z') ||
                        (last >= 'a' && last <= 'z')) {
                        prefix.push_back('|');
                    }
                    assignLimited(slot.Name, prefix + slot.Name, limits::kName);
                }
            }
        } else if (cnc3 || game == kROTWK || game == kBFME2) {
            slot.Team = toSignedByte(cur.takeField());
        } else {
            slot.Team = toSignedByte(cur.takeUntilColon(true));
        }
        // Skips what remains of the entry so the cursor sits on the next ':'.
        cur.skipToColon();

        // A kCNC3 slot with faction 3 counts as empty and is not filed.
        if (cnc3 && slot.Faction == 3) slot.Kind = 'X';
        if (slot.Kind == 'H') fileInDatabases(ctx, rec, slotNo, options);
    }
}

// The map name of an "M=" value: the part after the last "/", at most 50
// characters. The path goes first, so that long user-map folders do not eat
// the name.
std::string mapName(std::string_view value) {
    std::string map = text::fromAnsi(value);
    const std::size_t slash = map.rfind('/');
    // "a/b/Lakeside" gives "Lakeside".
    if (slash != std::string::npos) map.erase(0, slash + 1);
    return text::leftChars(map, limits::kMap);
}

// The header of the games other than C&C3: date block, version texts, start
// and end times, executable id and map; returns false when the quick header
// check ends the read after the date.
bool readClassicHeader(ReplaySummary& rec, SetupText& setup, unsigned options) {
    const std::string_view head = setup.view();
    ByteView view(head, 0);
    std::size_t pairFrom = 28;
    if (isBfmeFamily(rec.Game)) {
        // In these games a wide file name comes first, found by skipping bytes below 32 from
        // offset 28, and the date search starts at 37.
        const std::size_t nameAt = view.skipBelow(28, 32);
        rec.FileName = wideTextAtOffset(head, nameAt).text;
        pairFrom = 37;
    }
    std::size_t block = view.findZeroPair(pairFrom);
    while (view.at(block) == 0) ++block;

    if ((options & kSkipHeaderDetails) == 0) readDateTime(rec, view, block);
    if ((options & kQuickHeaderCheck) != 0) return false;

    rec.ExeId.clear();
    const WideText version = wideTextAtOffset(head, block + 16);
    assignLimited(rec.Version, version.text, limits::kVersion);
    assignLimited(rec.BuildDate, wideTextAtOffset(head, version.end).text, limits::kBuildDate);

    // A kBFME2 version starting "2." is kROTWK, which changes the ExeId, money, team and reveal
    // rules below.
    if (rec.Game == kBFME2 && rec.Version.rfind("2.", 0) == 0) rec.Game = kROTWK;

    // Start and end times sit at 6 and 10 for kZH and kCCG, otherwise at 8 and 12. The difference
    // is taken unsigned so it wraps, e.g. start 1000 and end 1600 give 600.
    const std::size_t t = rec.Game == kZH || rec.Game == kCCG ? 6 : 8;
    const auto start = static_cast<std::int32_t>(view.le32(t));
    const auto end = static_cast<std::int32_t>(view.le32(t + 4));
    std::int32_t length = 0;
    if (start != 0 && end != 0) {
        length = static_cast<std::int32_t>(static_cast<std::uint32_t>(end) -
                                           static_cast<std::uint32_t>(start));
    }
    // Unfinished recordings carry an end time of 1: a negative length is unknown.
    rec.Length = length < 0 ? 0 : length;

    const std::size_t m = view.find("M=");
    // The setup text is cut to begin nine bytes before the first "M=". For kZH and kBFME2, the
    // first four bytes of it form the eight-hex-character ExeId.
    setup.cutFront(m >= 9 ? m - 9 : 0);
    if (rec.Game == kZH || rec.Game == kBFME2) {
        const ByteView cut(setup.view());
        std::string exe;
        for (std::size_t i = 0; i < 4; ++i) exe += text::hexByte(cut.at(i));
        rec.ExeId = exe;
    }
    setup.take("US=", false);
    const std::size_t m2 = setup.find("M=");
    if (m2 == std::string_view::npos) throw FormatError("no map entry");
    setup.cutFront(m2);

    std::string map = mapName(setup.take("M="));
    if (isBfmeFamily(rec.Game)) {
        const std::string plain = text::trim(map);
        // "map mp fords of isen" -> "fords of isen"
        std::string name = text::dropChars(map, 4);
        std::size_t lead = 0;
        while (lead < name.size() && name[lead] != ' ') ++lead;
        name = text::trim(std::string_view(name).substr(lead));
        // A short name such as "khand" has no prefix to strip; keep it.
        map = name.empty() ? plain : name;
    }
    rec.Map = map;
    return true;
}

// The C&C3 header with its titles and online player ids, then the map.
void readCnc3Header(ReplaySummary& rec, SetupText& setup, OnlineIds& ids) {
    const std::string_view head = setup.view();
    ByteView view(head, 0);
    rec.ExeId.clear();
    // Match title, description and map title follow each other. Each text ends
    // at its zero code unit, so titles in any script keep their characters and
    // the positions after them stay right.
    const std::size_t titleAt = view.skipBelow(37, 32);
    const WideText matchTitle = wideTextAtOffset(head, titleAt);
    const WideText description = wideTextAtOffset(head, matchTitle.end);
    const std::size_t mapTitleAt = description.end;
    const WideText mapTitle = wideTextAtOffset(head, mapTitleAt);
    rec.MapTitle = mapTitle.text;

    // The online id count is the fourth byte after the map title's code units plus 19 bytes. Each
    // entry is a 32-bit id, a wide name and one extra byte.
    std::size_t p = mapTitleAt + 2 * mapTitle.units + 19;
    const std::uint8_t count = view.at(p + 3);
    p += 4;
    // Entries past the eighth are not read.
    for (std::size_t i = 0; i < count && i < kMaxOnlineIds; ++i) {
        ids.values[ids.count++] = view.le32(p);
        // The name ends at its zero code unit; one more byte follows it.
        const WideText name = wideTextAtOffset(head, p + 4);
        if (!name.terminated) throw FormatError("player list past the end");
        p = name.end + 1;
    }

    const std::size_t tag = view.find("CNC3RPL");
    // The map entry is searched only after the "CNC3RPL" marker.
    const std::size_t m = view.find("M=", tag);
    setup.cutFront(m);
    rec.Map = mapName(setup.take("M="));
}

// Returns the text between the from-th and to-th spaces, or "" when there are fewer: ("a b c d e
// f", 4, 5) gives "e".
std::string nthSpaceField(const std::string& value, int from, int to) {
    std::size_t pos = 0;
    std::size_t begin = std::string::npos;
    int spaces = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != ' ') continue;
        ++spaces;
        if (spaces == from) begin = i + 1;
        if (spaces == to) {
            pos = i;
            return begin == std::string::npos ? std::string() : value.substr(begin, pos - begin);
        }
    }
    return {};
}

// File name, date, version and length after the C&C3 setup text.
void readCnc3Trailer(ReplaySummary& rec, std::string_view rest, unsigned options,
                     ReplayInput& input) {
    ByteView view(rest);
    // Byte 9 holds the file name length in UTF-16 units, and the name starts at 13; the date block
    // follows it.
    const std::size_t units = view.at(9);
    rec.FileName = text::fromUtf16LE(view.sub(13, units * 2));
    const std::size_t block = 13 + units * 2;
    if ((options & kSkipHeaderDetails) == 0) readDateTime(rec, view, block);
    std::size_t v = view.skipBelow(block + 20, 32);
    std::string version;
    // The version is the run of digits and dots after the bytes below 32.
    while (v < rest.size() && ((rest[v] >= '0' && rest[v] <= '9') || rest[v] == '.')) {
        version.push_back(rest[v]);
        ++v;
    }
    assignLimited(rec.Version, version, limits::kVersion);
    rec.BuildDate = "Release date not defined";

    if ((options & kSkipHeaderDetails) == 0) {
        // The head read took the rating already; the footer is read once more
        // only for its frame count.
        std::string tail = ReadReplayTail(input, kFooterBytes);
        const std::size_t footer = tail.find("FOOTER");
        // The frame count follows "FOOTER", or the first five bytes when no marker is found.
        tail.erase(0, footer == std::string::npos ? std::min<std::size_t>(5, tail.size())
                                                  : footer + 6);
        const auto frames = static_cast<std::int32_t>(ByteView(tail).le32(0));
        std::int32_t length = 0;
        if (frames != 0) {
            // The product wraps in 32 bits and negative results count as unknown: 19663 frames
            // give 1080.
            const auto product =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(frames) * 1080u);
            length = product / 19663;
        }
        rec.Length = length < 0 ? 0 : length;
    }
}

}  // namespace

ReadResult SummariseSageHead(const ReplayContext& ctx, std::string head, unsigned options,
                             ReplayInput& input, ReplayRead& out) {
    if (head.empty()) return ReadResult::NotAReplay("the file is empty");
    ReplaySummary& rec = out.summary;
    // Slots start empty, so a list cut short does not show players from a previous replay.
    for (auto& slot : rec.Players) slot.Kind = 'X';

    const std::string_view magic = std::string_view(head).substr(0, 6);
    if (magic == "GENREP") {
        // A "GENREP" head containing "US=" anywhere is kZH, otherwise kCCG.
        rec.Game = head.find("US=") != std::string::npos ? kZH : kCCG;
    } else if (magic == "BFME2R") {
        rec.Game = kBFME2;
    } else if (magic == "BFMERE") {
        rec.Game = kBFME;
    } else if (magic == "C&C3 R") {
        rec.Game = kCNC3;
    } else {
        return ReadResult::NotAReplay("no replay header", 0);
    }

    try {
        SetupText setup(std::move(head));
        OnlineIds onlineIds;
        if (rec.Game == kCNC3) {
            readCnc3Header(rec, setup, onlineIds);
        } else if (!readClassicHeader(rec, setup, options)) {
            return ReadResult::Valid();  // quick header check: date and time only
        }
        // kCCG uses kZH's game class; the map becomes code, backslash and name, cut to 50
        // characters.
        const GameClass& game = ctx.game(rec.Game == kCCG ? int{kZH} : int{rec.Game});
        assignLimited(rec.Map, game.Code + "\\" + rec.Map, limits::kMap);

        const std::string mc = setup.take("MC=");
        const std::string ms = setup.take("MS=");
        const std::string sd = setup.take("SD=");
        for (const char* key : {"PC=", "C=", "GSID=", "SR=", "O=", "SI=", "GT="}) {
            setup.take(key, false);
        }
        const std::string gr = setup.take("GR=");
        std::string ru;
        if (rec.Game == kCNC3) ru = setup.take("RU=");
        // A quick match has MC and MS together reading "00".
        rec.QuickMatch = mc + ms == "00";
        rec.Seed = numbers::parseIntOr(sd, 0);

        std::string money;
        if (rec.Game == kROTWK || rec.Game == kBFME2) {
            // Money is the text between the fourth and fifth spaces of GR, or the second and third
            // of RU for kCNC3; other games use SC or "N/A".
            money = nthSpaceField(gr, 4, 5);
        } else if (rec.Game == kCNC3) {
            money = nthSpaceField(ru, 2, 3);
        } else {
            money = setup.take("SC=");
            if (money.empty()) money = "N/A";
        }
        rec.SettingsText = "Starting Cash: $" + text::fromAnsi(money);

        parseSlots(ctx, rec, setup.take("S="), options, onlineIds);

        const std::string_view rest = setup.view();
        rec.RecorderSlot = kUnknownRecorder;
        if ((options & kSkipHeaderDetails) == 0 && rest.size() >= 2) {
            // kCNC3 stores the recorder as the first byte after the slot list, other games as an
            // ASCII digit in the second byte ('3' gives 3). The slot stays 255 with
            // kSkipHeaderDetails or fewer than two bytes.
            rec.RecorderSlot =
                rec.Game == kCNC3
                    ? static_cast<std::uint8_t>(rest[0])
                    : static_cast<std::uint8_t>(static_cast<std::uint8_t>(rest[1]) - '0');
        }
        if (rec.Game == kCNC3) readCnc3Trailer(rec, rest, options, input);
    } catch (const FormatError& e) {
        // Earlier reveal flags are dropped, but summary fields already written stay.
        ClearRevealed(out);
        return ReadResult::NotAReplay(
            e.what(), e.offset() == FormatError::kNoOffset ? std::nullopt : std::optional(e.offset()));
    }
    // A quick header check returns before this line, so only full reads reveal.
    RevealRandomChoices(out);
    return ReadResult::Valid();
}

ReadResult ReadSageReplay(const ReplayContext& ctx, ReplayInput& input, unsigned options,
                          ReplayRead& out) {
    std::string head =
        ReadReplayBytes(input, out.summary, options, false, kHeadQuickLimit, kHeadLimit);
    return SummariseSageHead(ctx, std::move(head), options, input, out);
}

}  // namespace vx
