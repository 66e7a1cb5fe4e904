#include "replays/SupComReader.h"

#include <cstdio>

#include "core/Numbers.h"
#include "core/Text.h"
#include "replays/ByteView.h"
#include "replays/ReplayBytes.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayRead.h"

namespace vx {

namespace {

constexpr std::size_t kHeadLimit = 4080;  // three blocks: the first 4800 bytes

// The rest of the head, cut key by key. A cut to a missing key leaves it as it is.
class ArmyText final {
public:
    explicit ArmyText(std::string_view head) : m_text(head) {}

    std::string_view text() const { return m_text; }
    bool has(std::string_view key) const { return m_text.find(key) != std::string_view::npos; }
    std::size_t position(std::string_view key) const { return m_text.find(key); }
    void cutTo(std::string_view key) { cutAt(m_text.find(key)); }
    void cutAt(std::size_t pos) {
        if (pos != std::string_view::npos) m_text.remove_prefix(pos);
    }
    // The byte at a 1-based position counted from the start of the current key.
    std::uint8_t byteAt(std::size_t position) const { return ByteView(m_text).at(position - 1); }
    // Text from a 1-based position up to the next zero byte.
    std::string_view textAt(std::size_t position) const {
        if (position - 1 > m_text.size()) throw FormatError("value past the end");
        const std::string_view rest = m_text.substr(position - 1);
        return rest.substr(0, rest.find('\0'));
    }

private:
    std::string_view m_text;
};

// Colour id from the two high bytes of the PlayerColor float, written as hex
// without leading zeros and read back as one number.
std::int8_t colourFrom(std::uint8_t high, std::uint8_t highest) {
    char digits[8];
    const int len = std::snprintf(digits, sizeof digits, "%X%X", high, highest);
    const unsigned value = static_cast<unsigned>(std::stoul(std::string(digits, len), nullptr, 16));
    switch (value) {
        case 0x803F:
            return 0;
        case 0x40:
            return 1;
        case 0x4040:
            return 2;
        case 0x8040:
            return 3;
        case 0xA040:
            return 4;
        case 0xC040:
            return 5;
        case 0xE040:
            return 6;
        case 0x41:
            return 7;
        case 0x1041:
            return 8;
        case 0x2041:
            return 9;
        default:
            return 10;
    }
}

std::int8_t factionFrom(std::uint8_t b) {
    if (b == 0x80) return 0;
    if (b == 0) return 1;
    return 2;
}

std::int8_t teamFrom(std::uint8_t b) {
    if (b == 0x40) return 1;
    if (b == 0) return 0;
    return -1;
}

// The owner id runs to the zero byte that comes right before a 1.
std::string_view ownerIdAt(const ArmyText& army) {
    const std::string_view text = army.text();
    if (text.size() < 9) throw FormatError("owner id past the end");
    const std::size_t end = text.find(std::string_view("\0\x01", 2), 9);
    if (end == std::string_view::npos) throw FormatError("owner id without end");
    return text.substr(9, end - 9);
}

// First line up to CR LF, without a zero byte right before the CR LF.
std::string firstLine(std::string_view head) {
    const std::size_t crlf = head.find("\r\n");
    std::string_view line = crlf == std::string_view::npos ? std::string_view() : head.substr(0, crlf);
    if (!line.empty() && line.back() == '\0') line.remove_suffix(1);
    return std::string(line);
}

}  // namespace

ReadResult ReadSupComReplay(const ReplayContext& /*ctx*/, ReplayInput& input, unsigned options,
                            ReplayRead& out) {
    ReplaySummary& rec = out.summary;
    const std::string head = ReadReplayBytes(input, rec, options, false, kHeadLimit, kHeadLimit);
    if (head.compare(0, 3, "Sup") != 0) return ReadResult::NotAReplay("no Supreme Commander header", 0);
    for (auto& slot : rec.Players) slot.Kind = 'X';
    rec.Game = kSUPCOM;

    try {
        std::string line = firstLine(head);
        const std::size_t v = line.rfind('v');
        if (v != std::string::npos) line.erase(0, v + 1);
        std::erase(line, ' ');
        assignAnsi(rec.Version, line, limits::kVersion);

        rec.BuildDate = "Release date not defined";
        rec.Date.clear();
        rec.Time.clear();
        rec.ExeId.clear();

        ArmyText army(head);
        army.cutTo("Options");
        army.cutTo("name");
        std::string map = text::leftChars(text::fromAnsi(army.textAt(7)), limits::kMap);
        if (map.rfind("SCMP", 0) == 0) {
            const std::size_t dash = map.find(" - ");
            map = dash == std::string::npos ? text::dropChars(map, 2) : map.substr(dash + 3);
        }
        assignLimited(rec.Map, "SUPCOM\\" + map, limits::kMap);
        rec.SettingsText = "Starting Cash: $N/A";

        army.cutTo("PlayerColor");
        for (std::size_t i = 0; i < rec.Players.size(); ++i) {
            PlayerSlot& slot = rec.Players[i];
            slot.Colour = colourFrom(army.byteAt(16), army.byteAt(17));

            army.cutTo("Civilian");
            const bool civilian = army.byteAt(11) != 0;
            army.cutTo("AIPersonality");
            const bool ai = army.byteAt(16) != 0;
            army.cutTo("ArmyName");

            // Missing keys count as found at the start, as the game's own
            // order test does: the missing one then ends the loop below.
            const std::size_t owner = army.position("OwnerID");
            const std::size_t faction = army.position("Faction");
            const bool identityFirst =
                army.byteAt(19) == 'O' || owner == std::string_view::npos ||
                (faction != std::string_view::npos && owner < faction);
            if (identityFirst) {
                if (!army.has("OwnerID")) break;
                army.cutTo("OwnerID");
                assignAnsi(slot.Uid, ownerIdAt(army), limits::kUid);
                army.cutTo("Faction");
                slot.Faction = factionFrom(army.byteAt(12));
            } else {
                if (!army.has("Faction")) break;
                army.cutTo("Faction");
                slot.Faction = factionFrom(army.byteAt(12));
                army.cutTo("OwnerID");
                assignAnsi(slot.Uid, ownerIdAt(army), limits::kUid);
            }

            army.cutTo("Team");
            slot.Team = teamFrom(army.byteAt(9));
            army.cutTo("Human");
            const bool human = army.byteAt(8) != 0;
            army.cutTo("PlayerName");
            assignAnsi(slot.Name, army.textAt(13), limits::kName);

            slot.MapHacker = false;
            slot.Special = false;
            slot.Port.clear();
            rec.RecorderSlot = kUnknownRecorder;
            if (human && !civilian && !ai) {
                slot.Kind = 'H';
            } else if (ai && !civilian) {
                slot.Kind = 'C';
            } else {
                slot.Kind = 'X';
            }

            // The next army begins at the next PlayerColor after this one's name.
            const std::size_t next = army.text().find("PlayerColor", 1);
            if (next == std::string_view::npos) break;
            army.cutAt(next);
        }
    } catch (const FormatError& e) {
        return ReadResult::NotAReplay(
            e.what(), e.offset() == FormatError::kNoOffset ? std::nullopt : std::optional(e.offset()));
    } catch (const std::exception& e) {
        return ReadResult::NotAReplay(e.what());
    }
    return ReadResult::Valid();
}

}  // namespace vx
