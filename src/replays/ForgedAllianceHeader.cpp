/*
 * Walks the replay header from front to back with HeaderCursor, a cursor that moves to the end at
 * its first failure, so every later read fails too and callers test ok() once. The scenario block
 * and each army are Lua tables read through LuaValue, and armyFrom turns an army's table into a
 * ForgedAllianceArmy. Running out of bytes gives Truncated with errorAt at the file's end, so a
 * caller holding only the file's start can try again with more of it. A damaged table gives
 * Damaged at the offending position. In both cases the armies are cleared.
 */
#include "replays/ForgedAllianceHeader.h"

#include <cstdint>

#include "replays/ByteView.h"
#include "replays/LuaValue.h"

namespace vx {

namespace {

// A source byte of this value means the army has no command source, and no extra byte follows it.
constexpr std::uint8_t kNoSource = 255;

// A forward cursor over the header that remembers the first failure.
class HeaderCursor final {
  public:
    explicit HeaderCursor(std::string_view file) : m_file(file) {}

    bool ok() const { return m_ok; }
    std::size_t pos() const { return m_pos; }
    void moveTo(std::size_t pos) { m_pos = pos; }

    // The text up to the next zero byte (empty once failed).
    std::string text() {
        if (!m_ok)
            return {};
        const std::size_t nul =
            m_pos <= m_file.size() ? m_file.find('\0', m_pos) : std::string_view::npos;
        if (nul == std::string_view::npos) {
            fail();
            return {};
        }
        std::string out(m_file.substr(m_pos, nul - m_pos));
        m_pos = nul + 1;
        return out;
    }
    void skip(std::uint64_t n) {
        if (!m_ok)
            return;
        if (m_file.size() - m_pos < n)
            return fail();
        m_pos += static_cast<std::size_t>(n);
    }
    std::uint8_t u8() {
        if (!m_ok || m_pos >= m_file.size()) {
            fail();
            return 0;
        }
        return static_cast<std::uint8_t>(m_file[m_pos++]);
    }
    std::uint32_t u32() {
        if (!m_ok || m_file.size() - m_pos < 4) {
            fail();
            return 0;
        }
        const std::uint32_t v = LittleEndian32(m_file, m_pos);
        m_pos += 4;
        return v;
    }
    void fail() {
        m_ok = false;
        m_pos = m_file.size();
    }

  private:
    std::string_view m_file;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

// The army described by the Lua table at pos; the table's end in step.
ForgedAllianceArmy armyFrom(const LuaValue& lua, std::size_t pos, LuaValue::Step& step) {
    ForgedAllianceArmy army;
    bool civilian = false;
    bool personality = false;
    step = lua.eachPair(pos, [&](std::size_t key, std::size_t value) {
        const auto name = lua.text(key);
        if (!name)
            return;
        if (*name == "Human") {
            army.Human = lua.isTrue(value);
        } else if (*name == "AIPersonality") {
            const auto text = lua.text(value);
            personality = text && !text->empty();
        } else if (*name == "Civilian") {
            civilian = lua.isTrue(value);
        } else if (*name == "PlayerName") {
            const auto text = lua.text(value);
            army.HasPlayerName = text.has_value();
            army.PlayerName = text ? std::string(*text) : std::string();
        } else if (*name == "Team") {
            army.Team = lua.number(value);
        } else if (*name == "Faction") {
            army.Faction = lua.number(value);
        } else if (*name == "PlayerColor") {
            army.PlayerColor = lua.number(value);
        } else if (*name == "OwnerID") {
            const auto text = lua.text(value);
            if (text) army.OwnerId = std::string(*text);
        }
    });
    // This is decided after the loop because the keys may come in any order. A non-human army is a
    // computer only when it has a non-empty AIPersonality and no true Civilian.
    army.Computer = !army.Human && personality && !civilian;
    return army;
}

}  // namespace

ForgedAllianceHeader ReadForgedAllianceHeader(std::string_view file) {
    ForgedAllianceHeader header;
    HeaderCursor cur(file);
    header.version = cur.text();
    cur.skip(3);
    const std::string replayLine = cur.text();
    // Only the last line of the replay line names the map file; with no line break, mapFile stays
    // empty.
    if (const std::size_t lf = replayLine.rfind('\n'); lf != std::string::npos) {
        header.mapFile = replayLine.substr(lf + 1);
    }
    cur.skip(4);
    // This block's length is its leading u32, and the whole block is skipped.
    cur.skip(cur.u32());
    // The scenario: its name, when it has one at the top.
    const std::size_t scenarioSize = cur.u32();
    // The scenario table is parsed only when its claimed size fits in the bytes left. Its LuaValue
    // ends at the block's end, so parsing cannot run into the data after the block.
    if (cur.ok() && scenarioSize <= file.size() - cur.pos()) {
        const LuaValue scenario(file, cur.pos() + scenarioSize);
        scenario.eachPair(cur.pos(), [&](std::size_t key, std::size_t value) {
            const auto name = scenario.text(key);
            if (name && *name == "name") {
                if (const auto text = scenario.text(value)) header.scenarioName = std::string(*text);
            }
        });
    }
    // The block is skipped by its size whatever the parse found; a size past the end fails the
    // cursor.
    cur.skip(scenarioSize);
    const std::uint8_t sources = cur.u8();
    for (std::uint8_t i = 0; i < sources && cur.ok(); ++i) {
        cur.text();
        cur.skip(4);
    }
    cur.skip(1);
    const std::uint8_t armies = cur.u8();
    // The army tables use a LuaValue over the whole file, since each table's end is known only
    // once it has been parsed.
    const LuaValue lua(file, file.size());
    for (std::uint8_t i = 0; i < armies && cur.ok(); ++i) {
        cur.skip(4);
        if (!cur.ok())
            break;
        LuaValue::Step step;
        ForgedAllianceArmy army = armyFrom(lua, cur.pos(), step);
        if (step.outcome == LuaValue::Outcome::Damaged) {
            header.status = ForgedAllianceHeader::Status::Damaged;
            header.errorAt = step.pos;
            header.armies.clear();
            return header;
        }
        // Any other unsuccessful step is treated as the bytes running out.
        if (!step.ok()) {
            cur.fail();
            break;
        }
        // The source byte follows the end of the table.
        cur.moveTo(step.pos);
        const std::uint8_t source = cur.u8();
        if (source != kNoSource) {
            army.Source = source;
            cur.skip(1);
        }
        header.armies.push_back(std::move(army));
    }
    // Four bytes must follow the armies, and the operations begin after them.
    cur.skip(4);
    if (!cur.ok()) {
        header.status = ForgedAllianceHeader::Status::Truncated;
        header.errorAt = file.size();
        header.armies.clear();
        return header;
    }
    header.operations = cur.pos();
    return header;
}

}  // namespace vx
