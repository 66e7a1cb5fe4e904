#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vx {

// The serialised Lua values of Forged Alliance replays: a type byte, then
// 0 a number (f32), 1 a NUL-terminated text, 2 nil (one more byte), 3 a
// boolean (one byte, nonzero true), 4 a table of key/value pairs (keys are
// values too) closed by the type byte 5. Every read is bounded by `end` and
// nesting is walked without recursion, so no input can run past the bytes or
// the stack.
class LuaValue final {
  public:
    enum class Outcome { Ok, Truncated, Damaged };

    // Where a walk over a value ended: on success the position after the
    // value, when damaged the offending type byte.
    struct Step {
        Outcome outcome = Outcome::Ok;
        std::size_t pos = 0;

        bool ok() const { return outcome == Outcome::Ok; }
    };

    LuaValue(std::string_view bytes, std::size_t end) : m_bytes(bytes), m_end(end) {}

    // Walks over the value at pos.
    Step skip(std::size_t pos) const;

    // Calls visit(keyPos, valuePos) for every pair of the table at pos, in
    // order; the table must be whole and well formed.
    template <typename Visit>
    Step eachPair(std::size_t pos, Visit&& visit) const {
        if (pos >= m_end)
            return {Outcome::Truncated, pos};
        if (byte(pos) != kTable)
            return {Outcome::Damaged, pos};
        std::size_t at = pos + 1;
        for (;;) {
            if (at >= m_end)
                return {Outcome::Truncated, at};
            if (byte(at) == kTableEnd)
                return {Outcome::Ok, at + 1};
            const Step key = skip(at);
            if (!key.ok())
                return key;
            const Step value = skip(key.pos);
            if (!value.ok())
                return value;
            visit(at, key.pos);
            at = value.pos;
        }
    }

    // The text at pos, when the value there is one.
    std::optional<std::string_view> text(std::size_t pos) const;
    // The number at pos, when the value there is one.
    std::optional<float> number(std::size_t pos) const;
    // Whether the value at pos is the boolean true.
    bool isTrue(std::size_t pos) const;
    // Whether the value at pos is a table.
    bool isTable(std::size_t pos) const { return pos < m_end && byte(pos) == kTable; }

    static constexpr std::uint8_t kTable = 4;
    static constexpr std::uint8_t kTableEnd = 5;

  private:
    std::uint8_t byte(std::size_t pos) const { return static_cast<std::uint8_t>(m_bytes[pos]); }

    std::string_view m_bytes;
    std::size_t m_end;
};

}  // namespace vx
