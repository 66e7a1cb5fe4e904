/*
 * Walks and reads the serialised Lua values of a replay buffer, every read stopping at m_end
 * rather than at the end of the view. skip walks a whole value, using an explicit stack of open
 * tables; the typed readers decode a single value at a given position.
 */
#include "replays/LuaValue.h"

#include <cstring>
#include <vector>

namespace vx {

namespace {

constexpr std::uint8_t kNumber = 0;
constexpr std::uint8_t kText = 1;
constexpr std::uint8_t kNil = 2;
constexpr std::uint8_t kBoolean = 3;

}  // namespace

LuaValue::Step LuaValue::skip(std::size_t pos) const {
    // Per open table: whether a key comes next (else a value).
    std::vector<bool> keyNext;
    for (;;) {
        // A table may close only where a key is due; a close byte where a value is due falls to
        // the default case as damaged.
        if (!keyNext.empty() && keyNext.back()) {
            if (pos >= m_end)
                return {Outcome::Truncated, pos};
            if (byte(pos) == kTableEnd) {
                ++pos;
                keyNext.pop_back();
                if (keyNext.empty())
                    return {Outcome::Ok, pos};
                continue;
            }
        }
        if (pos >= m_end)
            return {Outcome::Truncated, pos};
        const std::size_t at = pos;
        const std::uint8_t type = byte(pos++);
        // The flip comes before the switch, so a nested table counts as its parent's key or value.
        // Example: 04 01 'a' 00 00 plus four bytes, then 05, reads a text key (value next), a
        // number (key next), then the close, ending Ok after the 05.
        if (!keyNext.empty())
            keyNext.back() = !keyNext.back();
        switch (type) {
            case kNumber:
                if (m_end - pos < 4)
                    return {Outcome::Truncated, pos};
                pos += 4;
                break;
            case kText: {
                // The NUL search is cut at m_end, so a terminator beyond it does not count.
                const std::size_t nul = m_bytes.substr(0, m_end).find('\0', pos);
                if (nul == std::string_view::npos)
                    return {Outcome::Truncated, pos};
                pos = nul + 1;
                break;
            }
            case kNil:
            case kBoolean:
                if (m_end - pos < 1)
                    return {Outcome::Truncated, pos};
                pos += 1;
                break;
            case kTable:
                keyNext.push_back(true);
                continue;
            default:
                return {Outcome::Damaged, at};
        }
        if (keyNext.empty())
            return {Outcome::Ok, pos};
    }
}

std::optional<std::string_view> LuaValue::text(std::size_t pos) const {
    if (pos >= m_end || byte(pos) != kText)
        return std::nullopt;
    const std::size_t nul = m_bytes.substr(0, m_end).find('\0', pos + 1);
    if (nul == std::string_view::npos)
        return std::nullopt;
    return m_bytes.substr(pos + 1, nul - pos - 1);
}

std::optional<float> LuaValue::number(std::size_t pos) const {
    if (pos >= m_end || byte(pos) != kNumber || m_end - pos < 5)
        return std::nullopt;
    std::uint32_t bits = 0;
    // Bytes are assembled least significant first into the bit pattern, whatever the host byte
    // order.
    for (int i = 0; i < 4; ++i)
        bits |= std::uint32_t{byte(pos + 1 + static_cast<std::size_t>(i))} << (8 * i);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool LuaValue::isTrue(std::size_t pos) const {
    return pos + 1 < m_end && byte(pos) == kBoolean && byte(pos + 1) != 0;
}

}  // namespace vx
