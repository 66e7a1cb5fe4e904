#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

// The head of a replay from which game-setup entries are taken one by one.
// Cutting bytes off the front and removing entries near the front cost little:
// the shorter side of a removal is moved, never the long binary tail.
class SetupText final {
public:
    explicit SetupText(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::string_view view() const {
        return std::string_view(m_bytes).substr(m_begin);
    }
    std::size_t size() const { return m_bytes.size() - m_begin; }
    // First occurrence of needle at or after from, or npos.
    std::size_t find(std::string_view needle, std::size_t from = 0) const;

    // Drops the first n bytes (all of them when n is larger).
    void cutFront(std::size_t n);
    // Removes n bytes at pos.
    void erase(std::size_t pos, std::size_t n);
    // Removes the first entry "key...;" and returns its value (see TakeKey).
    std::string take(std::string_view key, bool wantValue = true);

private:
    std::string m_bytes;
    std::size_t m_begin = 0;
};

}  // namespace vx
