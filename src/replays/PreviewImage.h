#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

// A map's preview picture as the games store it (TGA, and PNG, JPEG or BMP
// in players' own maps), turned into a PNG file.
class PreviewImage final {
public:
    // Pictures larger than this on either side are refused (bounded memory).
    static constexpr int kMaxSide = 4096;

    // Writes the picture in bytes as a PNG file; "" on success, else why not
    // ("not a picture", "too large"...).
    static std::string WritePng(std::string_view bytes, const std::filesystem::path& png);
};

}  // namespace vx
