#pragma once

#include <filesystem>
#include <string>

namespace vx {

class GameCatalogue;
class InfoPanel;
struct ShownReplay;

// The information panel's map box: the shown replay's map caption and
// preview (looked up in the program's maps folder), or the folder notice.
// It knows what it shows, so that a preview is looked up again only for
// another map or after previews were imported.
class MapBox final {
public:
    // What the box shows: nothing yet, a replay's preview (of previewKey()),
    // a replay's map without preview, or a folder.
    enum class Shown { Nothing, Preview, NoPreview, Folder };

    MapBox(InfoPanel& panel, const GameCatalogue& games, std::filesystem::path mapsFolder);

    // The shown replay's map; rawMapKey is its map as read, upper case.
    void show(const ShownReplay& shown, const std::string& rawMapKey);
    // Map previews were imported: a replay's map is looked up again.
    void previewsChanged(const ShownReplay& shown);
    // A folder is selected: no map.
    void showFolder();
    // The view was emptied: the next replay's map is looked up even when it
    // is the one shown before.
    void forget() { m_shown = Shown::Nothing; }

    Shown shown() const { return m_shown; }
    const std::string& previewKey() const { return m_previewKey; }

private:
    InfoPanel& m_panel;
    const GameCatalogue& m_games;
    std::filesystem::path m_maps;
    Shown m_shown = Shown::Nothing;
    std::string m_previewKey;  // upper case, while a preview is shown
};

}  // namespace vx
