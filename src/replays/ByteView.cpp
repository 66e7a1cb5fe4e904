/*
 * Every access checks its range against the view and throws FormatError through fail. fail turns
 * the view's offset into a file offset by adding base, but only when base is known.
 */
#include "replays/ByteView.h"

#include <algorithm>

namespace vx {

void ByteView::fail(const char* what, std::size_t offset) const {
    throw FormatError(what, m_base == FormatError::kNoOffset ? m_base : m_base + offset);
}

std::uint32_t ByteView::le(std::size_t offset, int count) const {
    // offset is tested first so that size - offset cannot wrap.
    if (count < 1 || count > 4 || offset > m_bytes.size() ||
        m_bytes.size() - offset < static_cast<std::size_t>(count)) {
        fail("number past the end", offset);
    }
    std::uint32_t v = 0;
    // Reads from the last byte down: the bytes 01 02 give 0x02 and then 0x0201.
    for (int i = count - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint8_t>(m_bytes[offset + static_cast<std::size_t>(i)]);
    }
    return v;
}

std::string_view ByteView::sub(std::size_t offset, std::size_t count) const {
    if (offset > m_bytes.size() || m_bytes.size() - offset < count) {
        fail("range past the end", offset);
    }
    return m_bytes.substr(offset, count);
}

std::size_t ByteView::findOrNpos(std::string_view needle, std::size_t from) const {
    if (from > m_bytes.size()) return std::string_view::npos;
    return m_bytes.find(needle, from);
}

std::size_t ByteView::find(std::string_view needle, std::size_t from) const {
    const std::size_t pos = findOrNpos(needle, from);
    if (pos == std::string_view::npos) fail("marker not found", std::min(from, m_bytes.size()));
    return pos;
}

std::size_t ByteView::findZeroPair(std::size_t from) const {
    // The needle is built with an explicit length, because the two-zero literal read as a C string
    // would be empty.
    return find(std::string_view("\0\0", 2), from);
}

std::size_t ByteView::skipBelow(std::size_t from, std::uint8_t limit) const {
    std::size_t i = from;
    while (at(i) < limit) ++i;
    return i;
}

}  // namespace vx
