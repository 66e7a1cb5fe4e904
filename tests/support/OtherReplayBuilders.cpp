/*
 * Builds byte images of Supreme Commander, Rise of Legends and Relic replays for tests, the Relic
 * builder covering both Company of Heroes and Dawn of War. Each build() joins a fixed preamble,
 * fields taken from the builder's members and filler bytes, and appends m_rating last. The helpers
 * in the anonymous namespace write Supreme Commander key and value pairs: a tagged key text
 * followed by a tagged value.
 */
#include "support/OtherReplayBuilders.h"

#include <cstring>

#include "support/ReplayBuilder.h"

namespace vx::test {

namespace {

// Keys use the text encoding: tag 1, the name, then a NUL.
void key(std::string& out, const char* name) {
    out.push_back('\x01');
    out += name;
    out.push_back('\0');
}

// Float values take tag 0, then four little-endian IEEE bytes.
void floatValue(std::string& out, const char* name, float v) {
    key(out, name);
    out.push_back('\0');
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    putLE(out, bits, 4);
}

void boolValue(std::string& out, const char* name, bool v) {
    key(out, name);
    out.push_back('\x03');
    out.push_back(v ? '\x01' : '\0');
}

void textValue(std::string& out, const char* name, const std::string& v) {
    key(out, name);
    out.push_back('\x01');
    out += v;
    out.push_back('\0');
}

}  // namespace

std::string SupComReplayBuilder::build() const {
    std::string out = m_firstLine + "\r\nReplay v1.9\r\n/maps/SCMP_009/SCMP_009.scmap";
    // The explicit length keeps the embedded NULs; the final 04 byte opens a table.
    out += std::string("\0\r\n\x1a\0\x02\0\0\0\x04", 10);
    textValue(out, "description", "A map.");
    key(out, "Options");
    out.push_back('\x04');
    textValue(out, "FogOfWar", "explored");
    textValue(out, "name", m_map);
    textValue(out, "Victory", "demoralization");
    // Army fields are not wrapped in tables of their own; each army's fields run straight after
    // the previous one's.
    for (const SupComArmy& a : m_armies) {
        floatValue(out, "PlayerColor", a.colour);
        boolValue(out, "Civilian", a.civilian);
        textValue(out, "AIPersonality", a.ai);
        textValue(out, "ArmyName", a.armyName);
        // factionFirst only swaps the order of Faction and OwnerID.
        if (a.factionFirst) {
            floatValue(out, "Faction", a.faction);
            textValue(out, "OwnerID", a.ownerId);
        } else {
            textValue(out, "OwnerID", a.ownerId);
            floatValue(out, "Faction", a.faction);
        }
        floatValue(out, "Team", a.team);
        boolValue(out, "Human", a.human);
        textValue(out, "PlayerName", a.name);
        textValue(out, "Ready", "true");
    }
    // Pads with 0x05 to at least 6000 bytes and always by at least 64; a 1000-byte image grows to
    // 6000 and a 7000-byte one to 7064.
    out.resize(std::max<std::size_t>(out.size() + 64, 6000), '\x05');
    return out + m_rating;
}

RolReplayBuilder::RolReplayBuilder() {
    m_players = {RolPlayer{"3", "0", "1", "1", "1", "Host"},
                 RolPlayer{"3", "2", "2", "2", "1", "Guest"}};
    while (m_players.size() < 8) m_players.push_back(RolPlayer{"0", "0", "0", "0", "0", ""});
}

std::string RolReplayBuilder::build() const {
    std::string out = "<?xml version=\"1.0\" ?>" + m_eol;
    out += m_root + m_eol;
    // m_setup, when set, replaces the whole opening GAMESETUPDATA tag, seed and map file included.
    out += m_setup.empty() ? "  <GAMESETUPDATA seed=\"" + m_seed + "\" map_file=\"" + m_mapFile +
                                 "\" game_speed=\"1\">"
                           : m_setup;
    out += m_eol;
    out += "    <GAME_INFO version=\"1\">" + m_eol;
    for (const RolPlayer& p : m_players) {
        out += "      <PLAYER flags=\"" + p.flags + "\" tribe=\"" + p.tribe + "\" who=\"" + p.who +
               "\" team=\"" + p.team + "\" diff=\"" + p.diff + "\" name=\"" + p.name + "\" />" +
               m_eol;
    }
    out += "      <OPTIONS fog=\"1\" />" + m_eol;
    // Without m_gameInfoEnd the GAME_INFO element is left unclosed.
    if (m_gameInfoEnd) out += "    </GAME_INFO>" + m_eol;
    if (m_serverIp) {
        out += "    <MULTIPLAYER lobby=\"1\">" + m_eol;
        out += "      <HOST server_ip=\"" + *m_serverIp + "\" port=\"2300\" />" + m_eol;
    }
    out += "  </GAMESETUPDATA>" + m_eol + "</ROOT>" + m_eol;
    // Eight fixed binary bytes follow the XML, before the rating.
    out += std::string("\x10\x00\x20\x00\xff\x07\x00\x00", 8);
    return out + m_rating;
}

// Dawn of War gets its own map, name, races, teams 1 and 2 and a 200000-byte gap; Company of
// Heroes keeps the member defaults and gets two team-0 players.
RelicReplayBuilder::RelicReplayBuilder(bool dawnOfWar) : m_dow(dawnOfWar) {
    if (m_dow) {
        m_mapPath = "DATA:Scenarios\\MP\\2p_fata_morgana.sgb";
        m_replayName = u"Fata showdown";
        m_players = {RelicPlayer{u"Gabriel", "space_marine_race", 1},
                     RelicPlayer{u"Eliphas", "chaos_marine_race", 2}};
        m_gap = 200000;
    } else {
        m_players = {RelicPlayer{u"Baker", "allies", 0}, RelicPlayer{u"Krause", "axis", 0}};
    }
}

std::string RelicReplayBuilder::build() const {
    std::string out("\x05\x00\x00\x00", 4);
    out += m_dow ? "dxp" : "COH";
    out += std::string("2_\x00\x00\x00", 5);
    // Only Company of Heroes carries the wide stamp after the version text.
    if (!m_dow) putWide(out, m_stamp);
    out.append(20, '\0');

    out += "DATADATA";
    putLE(out, 1, 4);
    putLE(out, m_ticks, 4);
    out += "Relic Entertainment";
    out.append(8, '\0');
    out += m_mapPath;
    out.append(3, '\0');
    out.append(12, '\x02');

    out += "DATABASE";
    out.append(8, '\x01');
    out += m_dow ? "TRSR" : "KTPV";
    out.push_back('\x01');
    putLE(out, static_cast<std::uint32_t>(m_replayName.size()), 4);
    const std::size_t nameStart = out.size();
    putWide(out, m_replayName, false);
    out.append(4, '\0');
    // Searches from the name for the four zeros appended just above. Resizing then adds 0x03
    // filler after them, one byte for Dawn of War and five for Company of Heroes.
    const std::size_t run = out.find(std::string_view("\0\0\0\0", 4), nameStart);
    if (m_dow) {
        out.resize(run + 5, '\x03');
        putLE(out, static_cast<std::uint32_t>(m_codes.size()), 4);
        for (std::uint32_t c : m_codes) putLE(out, c, 4);
    } else {
        out.resize(run + 9, '\x03');
        putLE(out, m_gameType, 4);
    }
    // m_gap filler bytes separate the database chunk from the player chunks.
    out.append(m_gap, '\x07');

    for (const RelicPlayer& p : m_players) {
        const std::size_t chunk = out.size();
        out += "DATAINFO";
        // Each DATAINFO chunk is padded so the name length byte lands at offset 23 for Dawn of War
        // and 31 otherwise, counted from the chunk start.
        out.resize(chunk + (m_dow ? 24 : 32) - 1, '\x01');
        out.push_back(static_cast<char>(p.name.size()));  // a length below 32 before the name
        putWide(out, p.name);
        out.push_back('\x02');
        out.push_back('\x00');
        out.push_back(static_cast<char>(p.team));
        out.append(3, '\x04');
        out += p.race;
        out.append(2, '\0');
        out.append(16, '\x06');
    }
    // 64 trailing 0x08 bytes come before the rating.
    out.append(64, '\x08');
    return out + m_rating;
}

}  // namespace vx::test
