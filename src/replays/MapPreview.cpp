/*
 * Finds a map's preview picture in the maps folder by trying several spellings of the map name.
 * Each variant is split at its backslash into a game-code folder and a file stem, and that folder
 * is searched for entries named the stem plus an extension.
 */
#include "replays/MapPreview.h"

#include <algorithm>

#include "core/Text.h"

namespace vx {

namespace fs = std::filesystem;

std::vector<std::string> MapNameVariants(const std::string& map) {
    std::string underscores = map;
    std::replace(underscores.begin(), underscores.end(), ' ', '_');
    std::string noBlanks = map;
    noBlanks.erase(std::remove(noBlanks.begin(), noBlanks.end(), ' '), noBlanks.end());
    std::string noUnderscores = map;
    noUnderscores.erase(std::remove(noUnderscores.begin(), noUnderscores.end(), '_'), noUnderscores.end());
    // A name with no blanks or underscores yields the same string four times; the repeats just
    // search again.
    return {map, underscores, noBlanks, noUnderscores};
}

std::optional<MapPreviewFile> FindMapPreview(const fs::path& mapsFolder, const std::string& map) {
    for (const std::string& variant : MapNameVariants(map)) {
        // The key holds the game code and a backslash before the name.
        std::string relative = variant;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const fs::path wanted = relative;
        fs::path folder = mapsFolder / wanted.parent_path();
        const std::string stem = wanted.filename().string();
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        std::vector<fs::path> matches;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            const std::string name = e.path().filename().string();
            // Windows matches names without regard to case.
            if (name.size() > stem.size() && name[stem.size()] == '.' &&
                text::iequals(std::string_view(name).substr(0, stem.size()), stem)) {
                matches.push_back(e.path());
            }
        }
        if (matches.empty()) continue;
        // Sorting makes the pick independent of directory order.
        std::sort(matches.begin(), matches.end());
        MapPreviewFile found;
        found.file = matches.front();
        found.extension = text::toLower(found.file.extension().string());
        // Only the last extension is taken, so "map.x.gif" gives ".gif" and counts as animated.
        found.kind = found.extension.find(".gif") != std::string::npos ? PreviewKind::Animated
                                                                       : PreviewKind::Still;
        return found;
    }
    return std::nullopt;
}

}  // namespace vx
