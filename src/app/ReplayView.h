#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <vector>

#include <QPixmap>

#include "replays/PatchLabels.h"
#include "replays/ShownReplay.h"
#include "replays/ReplayRead.h"

class QAction;

namespace vx {

struct AppServices;
class MainWindow;
class MapBox;
class MatchView;
class PlayerGridBalloons;
class PlayerRowMenu;
namespace platform {
class SoundPlayer;
}

// Paints a read replay in the main window as ShownReplay lays it out: the
// player grid, the map and its preview, the version and patch, the settings
// and game mode lines, the status bar panels, and the player panel for the
// selected row.
// Also the view's commands: rating, copying, adding to the special list, the
// replay folder shortcuts.
class ReplayView final : public QObject {
    Q_OBJECT

public:
    ReplayView(AppServices& services, MainWindow& window, platform::SoundPlayer* sounds);
    ~ReplayView() override;

    // Shows what a read gave: the replay, or (not a replay) an empty view
    // and "Invaild Replay file!"; a missing file leaves the view as it is.
    void showRead(const std::string& path, const ReplayRead& read);
    void clearReplayView();
    void showReplay(const std::string& path, const ReplayRead& read);
    void showError(const std::string& text);

    // One item of the file list was selected.
    void selectItem(const QString& path, bool isFolder);
    // The view for a folder selected in the file list.
    void emptyForFolder();
    // The grid's selected row changed (0-based body row).
    void rowChanged(int row);
    // Appends a rating to the selected replay.
    void rate(int rating);
    // The balloon of a grid cell: title and text (empty when none).
    std::pair<QString, QString> balloonFor(int row, int column) const;
    // A replay folder shortcut button.
    void openReplayFolder(int game);
    // "Add Selected PLayer To Special List..."
    void addSelectedToSpecialList();

    // Map previews were imported: the shown replay's map is looked up again.
    void mapPreviewsChanged();
    const MapBox& mapBox() const { return *m_mapBox; }
    int shownGame() const { return m_lastGame; }
    // The replay on screen (empty before the first one).
    const ReplayRead& shownReplay() const { return m_shown.read; }
    // The shown replay's match facts (read after the header is on screen).
    MatchView* match() const { return m_match; }
    bool live() const { return m_live; }
    // Whether the grid's background picture covers every cell.
    bool backgroundBehindAllCells() const { return m_backgroundAll; }

signals:
    // A name of the player panel was clicked: where the Database window looks.
    void locateName(const QString& name, int type, const QString& uid);
    // "Whois" on the current row: the identity, or the player's name for
    // games whose profile pages go by name.
    void whoisRequested(int game, const QString& value);
    void customWhoisRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Paints the shown replay; rawMapKey is its map as read, upper case (the
    // preview is looked up again only for another map).
    void paint(const std::string& rawMapKey);
    void paintRows();
    void updateForRow(int row);
    void updatePlayerPanel(int row);
    void setIconSet(int game);
    // The shown replay's game (an unknown one shows as game 0).
    int shownGameIndex() const { return m_shown.game; }
    void clearSlotRows();
    void setSelectionColour(int row);
    QString selectedFile() const;

    AppServices& m_services;
    MainWindow& m_window;
    platform::SoundPlayer* m_sounds;
    PatchLabels m_patches;
    MatchView* m_match;
    ShownReplay m_shown;  // the replay on screen, as the view shows it
    int m_lastGame = 0;
    std::unique_ptr<MapBox> m_mapBox;
    bool m_live = false;
    bool m_backgroundAll = false;
    int m_currentRow = 0;
    std::vector<QPixmap> m_icons;
    PlayerRowMenu* m_rowMenu = nullptr;
    PlayerGridBalloons* m_balloons = nullptr;
};

}  // namespace vx
