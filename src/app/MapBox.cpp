/*
 * Drives the information panel's map area for the current replay or folder. It remembers in
 * m_shown and m_previewKey what is on display, so that asking again for the map already previewed
 * skips the lookup. show does the lookup, previewsChanged forces it again after an import, and
 * showFolder and forget reset the remembered state.
 */
#include "app/MapBox.h"

#include "app/InfoPanel.h"
#include "core/Text.h"
#include "replays/GameCatalogue.h"
#include "replays/MapPreview.h"
#include "replays/ShownReplay.h"
#include "uikit/QtText.h"

namespace vx {

namespace fs = std::filesystem;

MapBox::MapBox(InfoPanel& panel, const GameCatalogue& games, fs::path mapsFolder)
    : m_panel(panel), m_games(games), m_maps(std::move(mapsFolder)) {}

void MapBox::show(const ShownReplay& shown, const std::string& rawMapKey) {
    // The skip applies only while a preview is shown; a map that had no preview is looked up again
    // on every call.
    if (m_shown == Shown::Preview && rawMapKey == m_previewKey) return;
    std::error_code ec;
    // Makes sure the game's preview folder exists; any error is caught in ec and ignored.
    fs::create_directories(m_maps / MapPreviewFolder(m_games, shown.game), ec);
    m_panel.setMapCaption(qs(shown.mapCaption));
    const bool centred = m_games[shown.game].has(kCentredMap);
    if (const auto preview = FindMapPreview(m_maps, shown.mapKey)) {
        const QString file = qs(preview->file.string());
        // Animated previews and the four known still formats are shown; a preview file with any
        // other extension shows an empty still picture.
        if (preview->kind == PreviewKind::Animated) {
            m_panel.showAnimated(file, centred);
        } else if (preview->extension == ".gif" || preview->extension == ".jpg" || preview->extension == ".png" ||
                   preview->extension == ".bmp") {
            m_panel.showStill(file, centred);
        } else {
            m_panel.showStill(QString(), centred);
        }
        // The key is kept in upper case, and the early return compares it against rawMapKey.
        m_shown = Shown::Preview;
        m_previewKey = text::toUpper(shown.mapKey);
    } else {
        m_panel.showNoPreview();
        m_shown = Shown::NoPreview;
    }
}

void MapBox::previewsChanged(const ShownReplay& shown) {
    // Only a replay's map is looked up (a folder or an error shows none).
    if (m_shown == Shown::Nothing || m_shown == Shown::Folder) return;
    // Resetting to Nothing first stops show's early return from skipping the lookup for the same
    // map.
    m_shown = Shown::Nothing;
    show(shown, text::toUpper(shown.read.summary.Map));
}

void MapBox::showFolder() {
    m_panel.hidePictures();
    m_panel.setMapCaption(QStringLiteral("No MAP For Folder"));
    m_shown = Shown::Folder;
}

}  // namespace vx
