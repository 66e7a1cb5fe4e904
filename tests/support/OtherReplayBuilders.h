#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::test {

// One army of a Supreme Commander replay.
struct SupComArmy {
    float colour = 1.0f;      // PlayerColor
    bool civilian = false;
    std::string ai;           // AIPersonality: empty for people
    std::string armyName = "ARMY_1";
    std::string ownerId = "1234";
    float faction = 1.0f;
    float team = 2.0f;
    bool human = true;
    std::string name = "Player";
    bool factionFirst = false;  // Faction written before OwnerID
};

// Writes Supreme Commander replays: the title line, then keys and values
// (a 1 byte, the key, a zero byte, a type byte and the value).
class SupComReplayBuilder {
public:
    SupComReplayBuilder& firstLine(std::string line) { m_firstLine = std::move(line); return *this; }
    SupComReplayBuilder& map(std::string name) { m_map = std::move(name); return *this; }
    SupComReplayBuilder& armies(std::vector<SupComArmy> a) { m_armies = std::move(a); return *this; }
    SupComReplayBuilder& rating(std::string marker) { m_rating = std::move(marker); return *this; }
    std::string build() const;

private:
    std::string m_firstLine = std::string("Supreme Commander v1.1.3280\0", 28);
    std::string m_map = "SCMP_009 - Seton's Clutch";
    std::vector<SupComArmy> m_armies = {SupComArmy{}};
    std::string m_rating;
};

// One <PLAYER line of a Rise of Legends header.
struct RolPlayer {
    std::string flags = "3", tribe = "0", who = "0", team = "1", diff = "1", name = "Player";
};

// Writes Rise of Legends recordings: CR LF separated header lines, then
// binary data.
class RolReplayBuilder {
public:
    RolReplayBuilder();
    RolReplayBuilder& root(std::string line) { m_root = std::move(line); return *this; }
    RolReplayBuilder& setup(std::string line) { m_setup = std::move(line); return *this; }
    RolReplayBuilder& seed(std::string s) { m_seed = std::move(s); return *this; }
    RolReplayBuilder& mapFile(std::string m) { m_mapFile = std::move(m); return *this; }
    RolReplayBuilder& players(std::vector<RolPlayer> p) { m_players = std::move(p); return *this; }
    RolReplayBuilder& gameInfoEnd(bool yes) { m_gameInfoEnd = yes; return *this; }
    // No value: no multiplayer block.
    RolReplayBuilder& serverIp(std::optional<std::string> ip) { m_serverIp = std::move(ip); return *this; }
    RolReplayBuilder& lineEnd(std::string end) { m_eol = std::move(end); return *this; }
    RolReplayBuilder& rating(std::string marker) { m_rating = std::move(marker); return *this; }
    std::string build() const;

private:
    std::string m_root = "<ROOT>";
    std::string m_setup;  // overrides the generated setup line when set
    std::string m_seed = "12345";
    std::string m_mapFile = "maps\\(2)Ascendance.xml";
    std::vector<RolPlayer> m_players;
    bool m_gameInfoEnd = true;
    std::optional<std::string> m_serverIp = std::string("10.0.0.1");
    std::string m_eol = "\r\n";
    std::string m_rating;
};

// One player chunk of a Relic recording.
struct RelicPlayer {
    std::u16string name = u"Player";
    std::string race = "allies";
    std::uint8_t team = 0;  // Dawn of War only
};

// Writes Company of Heroes ("COH") and Dawn of War ("dxp") recordings with
// the chunks the reader looks for.
class RelicReplayBuilder {
public:
    explicit RelicReplayBuilder(bool dawnOfWar);
    RelicReplayBuilder& stamp(std::u16string s) { m_stamp = std::move(s); return *this; }
    RelicReplayBuilder& ticks(std::uint32_t t) { m_ticks = t; return *this; }
    RelicReplayBuilder& mapPath(std::string p) { m_mapPath = std::move(p); return *this; }
    RelicReplayBuilder& replayName(std::u16string n) { m_replayName = std::move(n); return *this; }
    RelicReplayBuilder& winConditions(std::vector<std::uint32_t> c) { m_codes = std::move(c); return *this; }
    RelicReplayBuilder& gameType(std::uint32_t code) { m_gameType = code; return *this; }
    RelicReplayBuilder& players(std::vector<RelicPlayer> p) { m_players = std::move(p); return *this; }
    // Bytes before the player chunks (Dawn of War keeps them far in).
    RelicReplayBuilder& gapBeforePlayers(std::size_t bytes) { m_gap = bytes; return *this; }
    RelicReplayBuilder& rating(std::string marker) { m_rating = std::move(marker); return *this; }
    std::string build() const;

private:
    bool m_dow;
    std::u16string m_stamp = u"2007-03-12 20:15";
    std::uint32_t m_ticks = 14400;
    std::string m_mapPath = "DATA:Scenarios\\MP\\2p_semois.sgb";
    std::u16string m_replayName = u"Semois showdown";
    std::vector<std::uint32_t> m_codes = {0xA9E41ABB, 0x042348D9};
    std::uint32_t m_gameType = 0x93681A82;
    std::vector<RelicPlayer> m_players;
    std::size_t m_gap = 64;
    std::string m_rating;
};

}  // namespace vx::test
