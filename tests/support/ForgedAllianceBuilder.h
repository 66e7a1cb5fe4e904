#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::test {

// Serialised Lua values as Forged Alliance writes them.
std::string LuaText(const std::string& text);
std::string LuaNumber(float value);
std::string LuaBool(bool value);
std::string LuaNil();
// A table from encoded keys and values, in order.
std::string LuaTable(const std::vector<std::pair<std::string, std::string>>& pairs);

// One army of a Forged Alliance header.
struct FaArmy {
    std::string name = "Player";
    bool human = true;
    std::string ai;               // AIPersonality; empty: none written
    bool civilian = false;
    std::optional<float> team = 1.0f;
    std::uint8_t source = 0;      // 255: the army has no command source

    static FaArmy person(std::string name, std::uint8_t source, std::optional<float> team = 1.0f);
    static FaArmy computer(std::string name, std::string personality, std::optional<float> team = 1.0f);
};

// Writes Forged Alliance replays: the header (texts, the mods and scenario
// blobs, command sources, armies with their Lua tables) and the operations.
class ForgedAllianceBuilder {
public:
    ForgedAllianceBuilder& armies(std::vector<FaArmy> a) { m_armies = std::move(a); return *this; }
    // The army table of one army replaced by these bytes (for broken headers).
    ForgedAllianceBuilder& rawArmyTable(std::size_t army, std::string bytes);
    ForgedAllianceBuilder& operations(std::string ops) { m_ops = std::move(ops); return *this; }
    // A mods table with one long description (a header larger than most).
    ForgedAllianceBuilder& modsOfSize(std::size_t bytes) { m_modsSize = bytes; return *this; }
    // The offset where the operations begin once built.
    std::size_t headerSize() const { return header().size(); }
    std::string build() const { return header() + m_ops; }

    // Operations.
    static std::string Advance(std::uint32_t ticks);
    static std::string SetSource(std::uint8_t source);
    static std::string SourceLeft();
    static std::string Action(std::uint8_t type = 12);
    static std::string Chat(const std::string& sender, const std::string& text, const std::string& to = "all");
    static std::string Operation(std::uint8_t type, const std::string& payload);

private:
    std::string header() const;

    std::vector<FaArmy> m_armies = {FaArmy::person("Alpha", 0), FaArmy::person("Bravo", 1, 2.0f)};
    std::vector<std::pair<std::size_t, std::string>> m_rawTables;
    std::string m_ops;
    std::size_t m_modsSize = 0;
};

}  // namespace vx::test
