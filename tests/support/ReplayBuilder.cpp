/*
 * Builds byte images of SAGE replays for reader tests. The classic layout (Generals, BFME, BFME2)
 * and the C&C3 layout each write a header around the shared game-setup text, which setupText
 * assembles from the map keys, the family's keys and slotList's encoded slots. build picks the
 * layout, then pads header-only replays, adds the C&C3 footer and finally appends the rating
 * marker. SageBodyBuilder, HeroBlock and Cnc3Chunk produce the optional command stream and blocks,
 * which are passed to the builder's setters as plain strings. putLE and putWide are the byte
 * writers under all of them.
 */
#include "support/ReplayBuilder.h"

namespace vx::test {

// Writes the low count bytes of v, least significant first, for counts up to four. For example,
// 0x280 with count 2 gives 80 02.
void putLE(std::string& out, std::uint32_t v, int count) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Each UTF-16 unit becomes two little-endian bytes, so u"Ab" with terminate gives 41 00 62 00 00
// 00.
void putWide(std::string& out, const std::u16string& text, bool terminate) {
    for (char16_t c : text) putLE(out, c, 2);
    if (terminate) putLE(out, 0, 2);
}

// Numbers become decimal text, so -1 is written as "-1". Port, start position and clan tag keep
// their defaults.
SageSlot SageSlot::human(std::string name, int colour, int faction, int team, std::string ip) {
    SageSlot s;
    s.kind = 'H';
    s.name = std::move(name);
    s.ip = std::move(ip);
    s.colour = std::to_string(colour);
    s.faction = std::to_string(faction);
    s.team = std::to_string(team);
    return s;
}

// The difficulty letter is stored as the name. The ip and port fields stay at their defaults, but
// slotList never writes them for 'C'.
SageSlot SageSlot::computer(char difficulty, int colour, int faction, int team) {
    SageSlot s;
    s.kind = 'C';
    s.name = std::string(1, difficulty);
    s.colour = std::to_string(colour);
    s.faction = std::to_string(faction);
    s.team = std::to_string(team);
    return s;
}

// Only the letter is set, and slotList writes just that letter and ':'.
SageSlot SageSlot::empty(char letter) {
    SageSlot s;
    s.kind = letter;
    return s;
}

// Each family gets its own map, version and slot defaults; Generals keeps the member defaults. The
// list is then padded to eight slots.
SageReplayBuilder::SageReplayBuilder(SageMagic magic) : m_magic(magic) {
    switch (magic) {
        case SageMagic::Generals:
            m_slots = {SageSlot::human("Alpha", 0, 2, -1, "0A000001"),
                       SageSlot::human("Bravo", 1, 3, -1, "0A000002")};
            break;
        case SageMagic::Bfme:
            m_version = u"Version 1.03";
            m_buildDate = u"Dec 14 2004 12:00:00";
            m_map = "02maps/map mp fords of isen";
            m_slots = {SageSlot::human("Alpha", 0, 3, -1, "0A000001"),
                       SageSlot::human("Bravo", 1, 4, -1, "0A000002")};
            break;
        case SageMagic::Bfme2:
            m_version = u"1.06.2005";
            m_buildDate = u"2006-09-01 10:00:00";
            m_map = "387maps/map mp fords of isen ii";
            m_money = "0 0 1 800 2000 -1 -1 -1 -1 -1 ";
            m_slots = {SageSlot::human("Alpha", 0, 3, 0, "0A000001"),
                       SageSlot::human("Bravo", 1, 5, 1, "0A000002")};
            break;
        case SageMagic::Cnc3:
            m_map = "281data/maps/official/map_mp_2_simon";
            m_money = "3 100 10000 0 1 10 0 1 -1 -1 -1 -1 -1 ";
            m_slots = {SageSlot::human("Alpha", -1, 7, -1, "177EC193"),
                       SageSlot::human("Bravo", -1, 8, -1, "4232E874")};
            m_online = {{419226412u, u"Alpha"}, {410958777u, u"Bravo"}};
            break;
    }
    while (m_slots.size() < 8) m_slots.push_back(SageSlot::empty());
}

// A list longer than eight is kept as given; a shorter one is filled with 'X' slots.
SageReplayBuilder& SageReplayBuilder::withSlots(std::vector<SageSlot> s) {
    m_slots = std::move(s);
    while (m_slots.size() < 8) m_slots.push_back(SageSlot::empty());
    return *this;
}

// Each slot is its letter, its comma-separated fields and ':'. A default Generals human gives
// "HAlpha,0A000001,8088,TT,0,2,-1,-1,1:" and an empty slot gives "X:". The trailing fields differ
// per family.
std::string SageReplayBuilder::slotList() const {
    const bool longComputer = m_magic == SageMagic::Bfme2 || m_magic == SageMagic::Cnc3;
    std::string out;
    for (const SageSlot& s : m_slots) {
        out.push_back(s.kind);
        if (s.kind == 'H') {
            out += s.name + "," + s.ip + "," + s.port + ",TT," + s.colour + "," + s.faction + "," +
                   s.startPos + "," + s.team;
            if (m_magic == SageMagic::Cnc3) {
                out += ",0,1,-1," + s.clanTag;
            } else if (m_magic == SageMagic::Bfme2) {
                out += ",0,1,0";
            } else {
                out += ",1";
            }
        } else if (s.kind == 'C') {
            out += s.name + "," + s.colour + "," + s.faction + "," + s.startPos + "," + s.team;
            if (longComputer) out += ",0,0";
        }
        out.push_back(':');
    }
    return out;
}

std::string SageReplayBuilder::setupText() const {
    // A raw setup replaces everything, the slot list included.
    if (m_rawSetup) return *m_rawSetup;
    std::string s = "M=" + m_map + ";MC=" + m_mc + ";MS=" + m_ms + ";SD=" + m_seed + ";";
    switch (m_magic) {
        case SageMagic::Generals:
        case SageMagic::Bfme:
            s += "C=100;SR=1;SC=" + m_money + ";O=N;";
            break;
        case SageMagic::Bfme2:
            s += "GSID=1121;GT=0;SI=-1;GR=" + m_money + ";";
            break;
        case SageMagic::Cnc3:
            s += "GSID=510B;GT=0;PC=2;RU=" + m_money + ";";
            break;
    }
    for (const std::string& e : m_extra) s += e;
    s += "S=" + slotList() + ";";
    return s;
}

std::string SageReplayBuilder::build() const {
    std::string out = m_magic == SageMagic::Cnc3 ? buildCnc3() : buildClassic();
    // Padding uses 0x01 bytes, applies only to replays without a body, and comes before the footer
    // and rating marker.
    if (!m_body && out.size() < m_padTo) out.resize(m_padTo, '\x01');
    if (m_magic == SageMagic::Cnc3 && m_frames) {
        out += "C&C3 REPLAY FOOTER";
        putLE(out, *m_frames, 4);
        // The footer is the tag, the frame count as four little-endian bytes and ten fixed bytes.
        out += std::string("\x01\x02\x00\x00\x00\x00\x20\x00\x00\x00", 10);
    }
    // The marker is appended last in every case; the default empty marker adds nothing.
    out += m_rating;
    return out;
}

std::string SageReplayBuilder::buildClassic() const {
    std::string out;
    if (m_magic == SageMagic::Generals) {
        out = "GENREP";
    } else if (m_magic == SageMagic::Bfme) {
        out = "BFMEREPL";
    } else {
        out = "BFME2RPL";
    }
    putLE(out, m_start, 4);
    putLE(out, m_end, 4);
    // Zero-fills the magic and both times out to 28 bytes. For example, "GENREP" plus eight time
    // bytes is 14, so 14 zeros follow.
    out.resize(28, '\0');
    if (m_magic != SageMagic::Generals) out.append(5, '\0');
    putWide(out, m_fileName);
    putLE(out, static_cast<std::uint32_t>(m_date.year), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.month), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.dayOfWeek), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.day), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.hour), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.minute), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.second), 2);
    putLE(out, 0x280, 2);
    putWide(out, m_version);
    putWide(out, m_buildDate);
    out += std::string("\x04\x00\x01\x00\x18\x4b\x2b\xda", 8);
    // Only Generals with Zero Hour on (the default) writes "US=1;". Both branches write five bytes
    // after the identity bytes, which keeps the nine-byte distance to "M=".
    const bool withUs = m_magic == SageMagic::Generals && m_zeroHour;
    // The four identity bytes begin nine bytes before "M=".
    if (withUs) {
        putLE(out, m_exe, 4);
        out += "US=1;";
    } else {
        putLE(out, m_exe, 4);
        out.append(5, '\0');
    }
    out += setupText();
    out.push_back('\0');
    // The recorder index is written as an ASCII digit, so only slots 0 to 9 give one character.
    out.push_back(static_cast<char>('0' + m_recorder));
    if (m_body) {
        out.push_back('\0');
        if (m_magic == SageMagic::Generals) {
            out.append(16, '\0');
        } else {
            // BFME family replays get 24 zero bytes here unless a hero block is set.
            out += m_heroBlock.value_or(std::string(24, '\0'));
        }
        return out + *m_body;
    }
    // Without a body, these six bytes close the header, and build then pads the result.
    out += std::string("\x00\x01\x00\x00\x00\x01", 6);
    return out;
}

// The tag and fixed bytes come first, then the four terminated titles. Next is the online-player
// count as one byte, with each player written as a four-byte id, terminated name and 0x01. The
// setup text has no terminator here, the recorder is a raw byte, and the file name is preceded by
// its length in UTF-16 units and written unterminated.
std::string SageReplayBuilder::buildCnc3() const {
    std::string out = "C&C3 REPLAY HEADER";
    out += std::string("\x05\x01\x00\x00\x00\x09\x00\x00\x00\xf1\x0a\x00\x00\x42\x55\x00\x00\x06\x00", 19);
    putWide(out, m_matchTitle);
    putWide(out, u"No Match Description");
    putWide(out, m_mapTitle);
    putWide(out, u"FakeMapID");
    out.push_back(static_cast<char>(m_online.size()));
    for (const auto& [id, name] : m_online) {
        putLE(out, id, 4);
        putWide(out, name);
        out.push_back('\x01');
    }
    out += std::string("\x00\x02\x00\x00\x00\x00\x00\x00\x01\xf9\x01\x00\x00\x08\x00\x00\x00", 17);
    out += "CNC3RPL";
    out.push_back('\0');
    out += "CNC3";
    out.append(20, '\0');
    out += setupText();
    out.push_back(static_cast<char>(m_recorder));
    out.append(8, '\0');
    out.push_back(static_cast<char>(m_fileName.size()));
    out.append(3, '\0');
    putWide(out, m_fileName, false);
    putLE(out, static_cast<std::uint32_t>(m_date.year), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.month), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.dayOfWeek), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.day), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.hour), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.minute), 2);
    putLE(out, static_cast<std::uint32_t>(m_date.second), 2);
    putLE(out, 0x84, 2);
    out += std::string("\x0e\x00\x00\x00", 4);
    out += m_cnc3Version;
    out += std::string("\x3c\xe2\x71\xa4\x00\x00\x00", 7);
    if (m_body) {
        // The stream's offset, counted from its tag, is stored 8 bytes before the tag.
        const std::size_t tag = out.find(std::string("CNC3RPL\0", 8));
        std::string offset;
        putLE(offset, static_cast<std::uint32_t>(out.size() - tag), 4);
        out.replace(tag - 8, 4, offset);
        out += *m_body;
    }
    return out;
}

SageBodyBuilder::SageBodyBuilder(SageMagic family) : m_generals(family == SageMagic::Generals) {}

// Listed player 0 is chunk number 2 in Generals and 3 in the other families.
std::uint32_t SageBodyBuilder::number(std::size_t player) const {
    return static_cast<std::uint32_t>(player) + (m_generals ? 2 : 3);
}

// Each chunk is frame, order and number as four bytes each, then one byte for the pair count, then
// the pairs. The argument bytes are appended as given and are not checked against the pairs.
SageBodyBuilder& SageBodyBuilder::chunk(std::uint32_t frame, std::uint32_t order, std::uint32_t number,
                                        std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs, std::string args) {
    putLE(m_bytes, frame, 4);
    putLE(m_bytes, order, 4);
    putLE(m_bytes, number, 4);
    m_bytes.push_back(static_cast<char>(pairs.size()));
    for (const auto& [type, count] : pairs) {
        m_bytes.push_back(static_cast<char>(type));
        m_bytes.push_back(static_cast<char>(count));
    }
    m_bytes += args;
    return *this;
}

SageBodyBuilder& SageBodyBuilder::action(std::uint32_t frame, std::size_t player) {
    // Order 1049 with one integer argument whose value is 7.
    return chunk(frame, 1049, number(player), {{0, 1}}, std::string("\x07\x00\x00\x00", 4));
}

SageBodyBuilder& SageBodyBuilder::leave(std::uint32_t frame, std::size_t player, std::optional<bool> connected) {
    const std::uint32_t order = m_generals ? 1093 : 1096;
    // Without a connected value the leave order has no arguments. With one (in any family) it
    // carries integer 1 and a Boolean byte.
    if (!connected) return chunk(frame, order, number(player));
    return chunk(frame, order, number(player), {{0, 1}, {2, 1}},
                 std::string("\x01\x00\x00\x00", 4) + (*connected ? '\x01' : '\x00'));
}

SageBodyBuilder& SageBodyBuilder::heartbeat(std::uint32_t frame, std::size_t player) {
    // Heartbeats carry integer 1 and Boolean true; the order is 1095 in Generals and 1098
    // otherwise.
    return chunk(frame, m_generals ? 1095 : 1098, number(player), {{0, 1}, {2, 1}},
                 std::string("\x01\x00\x00\x00\x01", 5));
}

SageBodyBuilder& SageBodyBuilder::beacon(std::uint32_t frame, std::size_t player, const std::u16string& text) {
    std::string args;
    putWide(args, text);
    // The count includes the closing zero, so u"Hi" declares 3 units of type 10.
    return chunk(frame, 1091, number(player), {{10, static_cast<std::uint8_t>(text.size() + 1)}}, args);
}

std::string HeroBlock(std::size_t listedPlayers, const std::vector<std::string>& blocks) {
    std::string out;
    // The first listed player always gets flag 1 and a block of "ALAE2STR" plus blocks[0]. Later
    // players get a lone 0 when their block is missing or empty. For example, two players and no
    // blocks give 01, size 8, "ALAE2STR", 00, then 22 zeros.
    for (std::size_t i = 0; i < listedPlayers; ++i) {
        const std::string block = i == 0 ? "ALAE2STR" + (blocks.empty() ? std::string() : blocks[0])
                                         : (i < blocks.size() ? blocks[i] : std::string());
        if (i > 0 && block.empty()) {
            out.push_back('\0');
            continue;
        }
        out.push_back('\x01');
        putLE(out, static_cast<std::uint32_t>(block.size()), 4);
        out += block;
    }
    // listedPlayers must be at most 24. With 0 players this gives the same 24 zero bytes the
    // builder uses by default.
    out.append(24 - listedPlayers, '\0');
    return out;
}

// Layout is the time code, a type byte, the payload size and the payload, then the closing value.
// The defaults give 17 bytes.
std::string Cnc3Chunk(std::uint32_t timeCode, std::uint8_t type, const std::string& payload, std::uint32_t closing) {
    std::string out;
    putLE(out, timeCode, 4);
    out.push_back(static_cast<char>(type));
    putLE(out, static_cast<std::uint32_t>(payload.size()), 4);
    out += payload;
    putLE(out, closing, 4);
    return out;
}

std::string Cnc3EndOfBody() {
    std::string out;
    // Written as FF FF FF 7F.
    putLE(out, 0x7FFFFFFF, 4);
    return out;
}

}  // namespace vx::test
