#pragma once

// Map archives for tests: .big archives and TGA pictures as the games write them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vx::test {

inline void putBigEndian(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// A .big archive as the games write it, with the entries' bytes after the index.
inline std::string bigArchive(const std::vector<std::pair<std::string, std::string>>& files, const char* magic = "BIGF") {
    std::uint32_t indexEnd = 16;
    for (const auto& [name, bytes] : files) indexEnd += 8 + static_cast<std::uint32_t>(name.size()) + 1;
    std::string index;
    std::string data;
    for (const auto& [name, bytes] : files) {
        putBigEndian(index, indexEnd + static_cast<std::uint32_t>(data.size()));
        putBigEndian(index, static_cast<std::uint32_t>(bytes.size()));
        index += name;
        index += '\0';
        data += bytes;
    }
    std::string out = magic;
    const auto total = static_cast<std::uint32_t>(16 + index.size() + data.size());
    for (int i = 0; i < 4; ++i) out += static_cast<char>(total >> (8 * i));
    putBigEndian(out, static_cast<std::uint32_t>(files.size()));
    putBigEndian(out, indexEnd);
    return out + index + data;
}

// An uncompressed 24-bit TGA of one colour.
inline std::string tga(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    std::string out(18, '\0');
    out[2] = 2;
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = 24;
    for (int i = 0; i < width * height; ++i) {
        out += static_cast<char>(b);
        out += static_cast<char>(g);
        out += static_cast<char>(r);
    }
    return out;
}

}  // namespace vx::test
