#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// How a map preview is shown.
enum class PreviewKind { Animated, Still };

struct MapPreviewFile {
    std::filesystem::path file;
    PreviewKind kind = PreviewKind::Still;
    std::string extension;  // lower case, with the dot
};

// The names a map's preview may have: unchanged, blanks as "_", blanks
// removed, "_" removed.
std::vector<std::string> MapNameVariants(const std::string& map);

// The first preview file in the maps folder for the map key (game code,
// backslash, name): for each variant in order, the first entry named the
// variant plus an extension, with names compared without regard to case.
// (Generals maps already carry the "ZH" code in their key.)
std::optional<MapPreviewFile> FindMapPreview(const std::filesystem::path& mapsFolder,
                                             const std::string& map);

}  // namespace vx
