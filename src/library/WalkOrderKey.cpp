#include "library/WalkOrderKey.h"

#include <cctype>
#include <cstdint>

#include "core/Text.h"

namespace vx {

namespace {

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// One name as the file-list order compares it: ASCII letters folded, each run
// of digits as a digit byte, its significant length (four bytes, high first)
// and its significant digits; then a 0 byte and the name's own bytes, which
// decide between names equal so far. No name holds a 0 byte.
void appendName(std::string& key, std::string_view name) {
    std::size_t i = 0;
    while (i < name.size()) {
        if (isDigit(name[i])) {
            std::size_t end = i;
            while (end < name.size() && isDigit(name[end])) ++end;
            std::size_t start = i;
            while (start + 1 < end && name[start] == '0') ++start;
            const auto length = static_cast<std::uint32_t>(end - start);
            // Any digit stands for the run against a non-digit: all digits
            // sort alike against every other character.
            key.push_back('0');
            for (int shift = 24; shift >= 0; shift -= 8) key.push_back(static_cast<char>((length >> shift) & 0xFF));
            key.append(name.substr(start, end - start));
            i = end;
            continue;
        }
        key.push_back(text::asciiLower(name[i]));
        ++i;
    }
    key.push_back('\0');
    key.append(name);
    key.push_back('\0');
}

}  // namespace

std::string WalkOrderKey(std::string_view relative) {
    std::string key;
    key.reserve(relative.size() * 2 + 16);
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', start);
        const bool last = slash == std::string_view::npos;
        // Sub-folders before the level's own files.
        key.push_back(last ? '\2' : '\1');
        appendName(key, relative.substr(start, last ? std::string_view::npos : slash - start));
        if (last) break;
        start = slash + 1;
    }
    return key;
}

}  // namespace vx
