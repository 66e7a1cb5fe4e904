/*
 * Keeps a replay head as one string and a start offset, so dropping front bytes only moves the
 * offset. take finds a key, copies its value up to the next semicolon and removes the entry
 * through erase.
 */
#include "replays/SetupText.h"

#include <cstring>

namespace vx {

std::size_t SetupText::find(std::string_view needle, std::size_t from) const {
    return view().find(needle, from);
}

void SetupText::cutFront(std::size_t n) {
    m_begin += std::min(n, size());
}

void SetupText::erase(std::size_t pos, std::size_t n) {
    if (pos >= size()) return;
    n = std::min(n, size() - pos);
    char* base = m_bytes.data() + m_begin;
    // The shorter side is moved. With size 100, pos 10 and n 5, the 10 front bytes shift forward
    // by 5 and the start moves, so the tail stays put.
    if (pos < size() - pos - n) {
        std::memmove(base + n, base, pos);
        m_begin += n;
    } else {
        m_bytes.erase(m_begin + pos, n);
    }
}

std::string SetupText::take(std::string_view key, bool wantValue) {
    // An empty key would match at offset 0, so it is refused. A missing key and an empty value
    // both give "".
    if (key.empty()) return {};
    const std::size_t pos = find(key);
    if (pos == std::string_view::npos) return {};
    const std::size_t valueStart = pos + key.size();
    const std::string_view text = view();
    const std::size_t semi = text.find(';', valueStart);
    const std::size_t valueEnd = semi == std::string_view::npos ? text.size() : semi;
    std::string value;
    if (wantValue) value.assign(text.substr(valueStart, valueEnd - valueStart));
    const std::size_t eraseEnd = semi == std::string_view::npos ? text.size() : semi + 1;
    erase(pos, eraseEnd - pos);
    return value;
}

}  // namespace vx
