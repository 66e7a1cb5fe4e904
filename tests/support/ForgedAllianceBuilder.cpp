/*
 * Encodes the pieces of a Forged Alliance replay for tests. Lua values are a one-byte type tag
 * followed by the value, and tables wrap encoded key and value pairs between an opening and a
 * closing tag. header() chains these with fixed version and map texts, the length-prefixed mods
 * and scenario tables, the command sources and one table per army. The static operation helpers
 * each give a type byte, a two-byte length and a payload, which tests concatenate and pass to
 * operations().
 */
#include "support/ForgedAllianceBuilder.h"

#include <cstring>

#include "support/ReplayBuilder.h"

namespace vx::test {

std::string LuaText(const std::string& text) {
    // Tag 1, the text, then a NUL; "ab" encodes as 01 61 62 00.
    return '\x01' + text + '\0';
}

std::string LuaNumber(float value) {
    std::uint32_t bits = 0;
    // Tag 0 followed by the float's four IEEE bytes in little-endian order; 1.0f gives 00 00 00 80
    // 3F.
    std::memcpy(&bits, &value, sizeof bits);
    std::string out(1, '\0');
    putLE(out, bits, 4);
    return out;
}

std::string LuaBool(bool value) {
    return std::string("\x03", 1) + (value ? '\x01' : '\x00');
}

std::string LuaNil() {
    return std::string("\x02\x00", 2);
}

std::string LuaTable(const std::vector<std::pair<std::string, std::string>>& pairs) {
    // Tag 4 opens a table and tag 5 closes it, so an empty table is the two bytes 04 05.
    std::string out(1, '\x04');
    for (const auto& [key, value] : pairs) out += key + value;
    out.push_back('\x05');
    return out;
}

FaArmy FaArmy::person(std::string name, std::uint8_t source, std::optional<float> team) {
    FaArmy a;
    a.name = std::move(name);
    a.source = source;
    a.team = team;
    return a;
}

FaArmy FaArmy::computer(std::string name, std::string personality, std::optional<float> team) {
    FaArmy a;
    a.name = std::move(name);
    a.human = false;
    a.ai = std::move(personality);
    a.team = team;
    // Source 255 marks an army with no command source: header() leaves it out of the sources list
    // and writes no extra 0xff byte after it.
    a.source = 255;
    return a;
}

ForgedAllianceBuilder& ForgedAllianceBuilder::rawArmyTable(std::size_t army, std::string bytes) {
    m_rawTables.emplace_back(army, std::move(bytes));
    return *this;
}

std::string ForgedAllianceBuilder::header() const {
    // The lengths are given explicitly because the literals hold NULs that would otherwise end the
    // string early.
    std::string out = std::string("Supreme Commander v1.50.3701\0\r\n\0", 32);
    out += std::string("Replay v1.9\r\n/maps/SCMP_020/SCMP_020.scmap\0", 43);
    out += std::string("\r\n\x1a\0", 4);
    // Each blob is preceded by its four-byte size, so a large m_modsSize grows the header and
    // moves every later offset.
    const std::string mods =
        m_modsSize == 0 ? LuaTable({}) : LuaTable({{LuaText("description"), LuaText(std::string(m_modsSize, 'm'))}});
    putLE(out, static_cast<std::uint32_t>(mods.size()), 4);
    out += mods;
    const std::string scenario = LuaTable({{LuaText("name"), LuaText("Seton's Clutch")}});
    putLE(out, static_cast<std::uint32_t>(scenario.size()), 4);
    out += scenario;
    std::vector<std::uint8_t> sources;
    for (const FaArmy& a : m_armies) {
        if (a.source != 255) sources.push_back(a.source);
    }
    // The source count is one byte, then each source as the text playerN plus a four-byte id; N
    // counts only armies that have a source.
    out.push_back(static_cast<char>(sources.size()));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        out += "player" + std::to_string(i) + '\0';
        putLE(out, sources[i], 4);
    }
    out.push_back('\0');  // cheats
    out.push_back(static_cast<char>(m_armies.size()));
    for (std::size_t i = 0; i < m_armies.size(); ++i) {
        const FaArmy& a = m_armies[i];
        putLE(out, static_cast<std::uint32_t>(i), 4);
        std::string table;
        // A raw table given for this army replaces the generated one, and the last one given for
        // the same army wins; an empty raw string falls back to the generated table.
        for (const auto& [army, bytes] : m_rawTables) {
            if (army == i) table = bytes;
        }
        if (table.empty()) {
            std::vector<std::pair<std::string, std::string>> pairs = {
                {LuaText("PlayerName"), LuaText(a.name)},
                {LuaText("Human"), LuaBool(a.human)},
                {LuaText("Faction"), LuaNumber(1.0f)},
                {LuaText("Civilian"), LuaBool(a.civilian)},
            };
            if (!a.ai.empty()) pairs.push_back({LuaText("AIPersonality"), LuaText(a.ai)});
            if (a.team) pairs.push_back({LuaText("Team"), LuaNumber(*a.team)});
            pairs.push_back({LuaText("ArmyColor"), LuaTable({{LuaNumber(1.0f), LuaNumber(0.5f)}})});
            table = LuaTable(pairs);
        }
        out += table;
        out.push_back(static_cast<char>(a.source));
        // Armies with a source get one extra 0xff byte after the source byte.
        if (a.source != 255) out.push_back('\xff');
    }
    putLE(out, 0x12345678, 4);  // random seed
    return out;
}

std::string ForgedAllianceBuilder::Operation(std::uint8_t type, const std::string& payload) {
    std::string out(1, static_cast<char>(type));
    // The length counts the three-byte prefix as well as the payload, so Advance's four-byte
    // payload gives 7.
    putLE(out, static_cast<std::uint32_t>(payload.size() + 3), 2);
    return out + payload;
}

std::string ForgedAllianceBuilder::Advance(std::uint32_t ticks) {
    std::string payload;
    putLE(payload, ticks, 4);
    return Operation(0, payload);
}

std::string ForgedAllianceBuilder::SetSource(std::uint8_t source) {
    return Operation(1, std::string(1, static_cast<char>(source)));
}

std::string ForgedAllianceBuilder::SourceLeft() {
    return Operation(2, std::string());
}

std::string ForgedAllianceBuilder::Action(std::uint8_t type) {
    return Operation(type, std::string("\x01\x00\x00\x00\x02", 5));
}

std::string ForgedAllianceBuilder::Chat(const std::string& sender, const std::string& text, const std::string& to) {
    const std::string message = LuaTable({{LuaText("to"), LuaText(to)}, {LuaText("text"), LuaText(text)}});
    const std::string args = LuaTable({{LuaText("Msg"), message}, {LuaText("Sender"), LuaText(sender)}});
    // Chat travels as operation 22 naming GiveResourcesToPlayer, followed by a table with Msg and
    // Sender and four zero bytes.
    return Operation(22, std::string("GiveResourcesToPlayer\0", 22) + args + std::string("\x00\x00\x00\x00", 4));
}

}  // namespace vx::test
