/*
 * Converts a stored preview picture to PNG with stb_image. The header is probed first, so
 * oversized pictures are refused before any pixels are decoded. The decoded pixels are then
 * written out.
 */
#include "replays/PreviewImage.h"

#include <climits>
#include <memory>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace vx {

std::string PreviewImage::WritePng(std::string_view bytes, const std::filesystem::path& png) {
    // stb takes an int length, so empty input and input past INT_MAX are refused up front.
    if (bytes.empty() || bytes.size() > INT_MAX) return "not a picture";
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) return "not a picture";
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return "too large";
    // Grey with alpha and RGBA decode to RGBA, all others to RGB; a 2-channel TGA is written as a
    // 4-channel PNG.
    const int wanted = channels == 2 || channels == 4 ? 4 : 3;
    // stbi_image_free releases the pixels on every return path.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, wanted), stbi_image_free);
    if (!pixels) return "not a picture";
    if (stbi_write_png(png.string().c_str(), width, height, wanted, pixels.get(), width * wanted) == 0) {
        return "cannot be written";
    }
    return {};
}

}  // namespace vx
