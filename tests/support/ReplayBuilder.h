#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vx::test {

// One slot of a SAGE game-setup slot list.
struct SageSlot {
    char kind = 'H';             // 'H', 'C', or any other letter for an empty slot
    std::string name = "Player";  // computer: the difficulty letter
    std::string ip = "0A000001";
    std::string port = "8088";
    std::string colour = "-1";
    std::string faction = "-1";
    std::string startPos = "-1";
    std::string team = "-1";
    std::string clanTag;         // C&C3 only

    static SageSlot human(std::string name, int colour, int faction, int team,
                          std::string ip = "0A000001");
    static SageSlot computer(char difficulty, int colour, int faction, int team);
    static SageSlot empty(char letter = 'X');
};

// The date block of SAGE headers.
struct SageDate {
    int year = 2024, month = 3, dayOfWeek = 2, day = 5, hour = 21, minute = 7, second = 9;
};

enum class SageMagic { Generals, Bfme, Bfme2, Cnc3 };

// Writes SAGE replays (Generals/Zero Hour, BFME, BFME2/RotWK, C&C3) from a few
// fields, laid out as the games lay them out, so a test states only what it is
// about. Every field has a sensible default.
class SageReplayBuilder {
public:
    explicit SageReplayBuilder(SageMagic magic);

    SageReplayBuilder& zeroHour(bool yes) { m_zeroHour = yes; return *this; }
    SageReplayBuilder& fileName(std::u16string name) { m_fileName = std::move(name); return *this; }
    SageReplayBuilder& date(SageDate d) { m_date = d; return *this; }
    SageReplayBuilder& version(std::u16string v) { m_version = std::move(v); return *this; }
    SageReplayBuilder& buildDate(std::u16string v) { m_buildDate = std::move(v); return *this; }
    SageReplayBuilder& times(std::uint32_t start, std::uint32_t end) { m_start = start; m_end = end; return *this; }
    SageReplayBuilder& exeBytes(std::uint32_t b) { m_exe = b; return *this; }
    SageReplayBuilder& map(std::string path) { m_map = std::move(path); return *this; }
    SageReplayBuilder& seed(std::string s) { m_seed = std::move(s); return *this; }
    SageReplayBuilder& seed(std::int32_t s) { m_seed = std::to_string(s); return *this; }
    SageReplayBuilder& quickMatch(std::string mc, std::string ms) { m_mc = std::move(mc); m_ms = std::move(ms); return *this; }
    SageReplayBuilder& money(std::string m) { m_money = std::move(m); return *this; }
    // Sets the slots; the list is filled up to eight with empty ones.
    SageReplayBuilder& withSlots(std::vector<SageSlot> s);
    // Replaces the whole game-setup text (without the US= entry).
    SageReplayBuilder& rawSetup(std::string text) { m_rawSetup = std::move(text); return *this; }
    // Extra "key=value" entries placed after the known ones (before S=).
    SageReplayBuilder& extraEntry(std::string entry) { m_extra.push_back(std::move(entry)); return *this; }
    SageReplayBuilder& recorderSlot(int slot) { m_recorder = slot; return *this; }
    SageReplayBuilder& rating(std::string marker) { m_rating = std::move(marker); return *this; }
    SageReplayBuilder& padTo(std::size_t bytes) { m_padTo = bytes; return *this; }
    // The command stream after the header (see SageBodyBuilder); a replay with
    // a body is not padded. For C&C3 the stream's offset is set to point at it.
    SageReplayBuilder& body(std::string chunks) { m_body = std::move(chunks); return *this; }
    // BFME family: the block between the recorder's index and the first chunk
    // (24 zero bytes unless set; see HeroBlock).
    SageReplayBuilder& heroBlock(std::string block) { m_heroBlock = std::move(block); return *this; }

    // C&C3 only.
    SageReplayBuilder& matchTitle(std::u16string t) { m_matchTitle = std::move(t); return *this; }
    SageReplayBuilder& mapTitle(std::u16string t) { m_mapTitle = std::move(t); return *this; }
    SageReplayBuilder& onlinePlayers(std::vector<std::pair<std::uint32_t, std::u16string>> p) { m_online = std::move(p); return *this; }
    SageReplayBuilder& footerFrames(std::optional<std::uint32_t> f) { m_frames = f; return *this; }
    SageReplayBuilder& cnc3Version(std::string digits) { m_cnc3Version = std::move(digits); return *this; }

    // The game-setup text as it will be written.
    std::string setupText() const;
    std::string build() const;

private:
    std::string buildClassic() const;
    std::string buildCnc3() const;
    std::string slotList() const;

    SageMagic m_magic;
    bool m_zeroHour = true;
    std::u16string m_fileName = u"Last Replay";
    SageDate m_date;
    std::u16string m_version = u"Version 1.04";
    std::u16string m_buildDate = u"Mar 10 2005 13:47:03";
    std::uint32_t m_start = 0x680D7D39;
    std::uint32_t m_end = 0x680D8210;
    std::uint32_t m_exe = 0xFEAAE3F3;
    std::string m_map = "07maps/tournament island";
    std::string m_seed = "21160562";
    std::string m_mc = "12BE477C";
    std::string m_ms = "130668";
    std::string m_money = "10000";
    std::vector<SageSlot> m_slots;
    std::optional<std::string> m_rawSetup;
    std::vector<std::string> m_extra;
    int m_recorder = 0;
    std::string m_rating;
    std::size_t m_padTo = 4096;
    std::optional<std::string> m_body;
    std::optional<std::string> m_heroBlock;

    std::u16string m_matchTitle = u"Match";
    std::u16string m_mapTitle = u"Tournament Arena";
    std::vector<std::pair<std::uint32_t, std::u16string>> m_online;
    std::optional<std::uint32_t> m_frames = 19663;
    std::string m_cnc3Version = "1.9.2801.21826";
};

// Chunks of the Generals and BFME family command streams. Players are given
// by their index among the listed (human or computer) slots.
class SageBodyBuilder {
public:
    explicit SageBodyBuilder(SageMagic family);

    // Any chunk: pairs of (argument type, count) and the arguments' bytes.
    SageBodyBuilder& chunk(std::uint32_t frame, std::uint32_t order, std::uint32_t number,
                           std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs = {}, std::string args = {});
    // An order that counts as an action (a move, with one integer argument).
    SageBodyBuilder& action(std::uint32_t frame, std::size_t player);
    // A leave order; Generals: with a Boolean argument when given (false: dropped).
    SageBodyBuilder& leave(std::uint32_t frame, std::size_t player, std::optional<bool> connected = std::nullopt);
    SageBodyBuilder& heartbeat(std::uint32_t frame, std::size_t player);
    // Generals: a beacon's text, in UTF-16 units, with its closing zero.
    SageBodyBuilder& beacon(std::uint32_t frame, std::size_t player, const std::u16string& text);
    // The chunk number of a listed player.
    std::uint32_t number(std::size_t player) const;
    const std::string& bytes() const { return m_bytes; }

private:
    bool m_generals;
    std::string m_bytes;
};

// The BFME family's custom-hero block: the 1 flag of the first listed player
// with a block that starts with "ALAE2STR", then for each further listed
// player a flag (1 with a sized block, else 0), then 24 minus the number of
// listed players bytes.
std::string HeroBlock(std::size_t listedPlayers, const std::vector<std::string>& blocks);

// C&C3 chunks: a time code, a type (1-4), a sized payload and a closing zero.
std::string Cnc3Chunk(std::uint32_t timeCode, std::uint8_t type = 1, const std::string& payload = "abcd",
                      std::uint32_t closing = 0);
// The time code that ends a C&C3 body.
std::string Cnc3EndOfBody();

// Little helpers for hand-made byte layouts.
void putLE(std::string& out, std::uint32_t v, int count);
void putWide(std::string& out, const std::u16string& text, bool terminate = true);

}  // namespace vx::test
