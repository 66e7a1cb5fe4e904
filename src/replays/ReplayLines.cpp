/*
 * Splits a replay's text header into lines, refilling a byte buffer from the source whenever next
 * or exhausted needs more. Before each refill the buffer drops the prefix already handed out, and
 * m_offset tracks where the next read starts. A line can therefore span two chunks.
 */
#include "replays/ReplayLines.h"

namespace vx {

namespace {

constexpr std::size_t kChunk = 4096;
constexpr std::size_t kWideBlock = 1024;
// Header lines are short; a longer "line" (binary data) is kept only in part.
constexpr std::size_t kMaxLine = 1 << 16;

}  // namespace

bool ReplayLines::fill() {
    if (m_eof) return false;
    ReplaySource& src = m_input.source;
    const std::size_t block = m_input.wide ? kWideBlock : kChunk;
    if (m_pos > 0) {
        m_buffer.erase(0, m_pos);
        m_pos = 0;
    }
    // The plain form reads one 4096-byte chunk per call. fill still returns true on the call that
    // meets the end, so callers loop once more before they see false.
    do {
        const std::size_t before = m_buffer.size();
        m_buffer.resize(before + block);
        const auto got = src.readAt(m_offset, m_buffer.data() + before, block);
        m_buffer.resize(before + (got ? *got : 0));
        if (!got || *got == 0) {
            m_eof = true;
            break;
        }
        m_offset += *got;
    } while (m_input.wide);  // the UTF-16 form reads the whole file at once
    return true;
}

std::string ReplayLines::next() {
    const bool wide = m_input.wide;
    if (wide && !m_loadedWhole) {
        m_loadedWhole = true;
        fill();
    }
    std::string line;
    for (;;) {
        const std::string_view rest = std::string_view(m_buffer).substr(m_pos);
        const std::size_t end = wide ? rest.find("\r\n") : rest.find('\n');
        if (end != std::string_view::npos) {
            std::string_view part = rest.substr(0, end);
            // A line is cut at 65536 bytes, but the rest of an overlong line is still consumed up
            // to its terminator.
            if (line.size() < kMaxLine) line.append(part.substr(0, kMaxLine - line.size()));
            m_pos += end + (wide ? 2 : 1);
            break;
        }
        if (line.size() < kMaxLine) line.append(rest.substr(0, kMaxLine - line.size()));
        m_pos = m_buffer.size();
        if (wide || !fill()) break;
    }
    if (!wide && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool ReplayLines::exhausted() {
    if (m_input.wide && !m_loadedWhole) {
        m_loadedWhole = true;
        fill();
    }
    // Refills until unread bytes appear or the source ends.
    while (m_pos >= m_buffer.size()) {
        if (m_input.wide || !fill()) return true;
    }
    return false;
}

}  // namespace vx
