/*
 * Shows the replay picked in the file list in the main window and carries the view's own commands.
 * A picked file is read and passed to showRead, which either empties the view or builds a
 * ShownReplay and paints it: header lines and status panels, then the grid rows with their icons,
 * the map box, and the player panel for the current row; the match facts are read last. m_shown
 * and m_currentRow are the state every step shares: the row menu, the balloons, the selection
 * colour and the special-list command all read them, so m_shown must be rebuilt before paint runs.
 * The constructor wires grid row changes, the rating menu, player panel clicks and the folder
 * shortcuts.
 */
#include "app/ReplayView.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QItemSelectionModel>
#include <QToolButton>
#include <QToolTip>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/AppServices.h"
#include "app/InfoPanel.h"
#include "app/MainWindow.h"
#include "app/MapBox.h"
#include "app/MatchView.h"
#include "app/PlayerGridBalloons.h"
#include "app/PlayerGridModel.h"
#include "app/PlayerPanel.h"
#include "app/PlayerRowMenu.h"
#include "app/ReplayBrowser.h"
#include "core/Text.h"
#include "databases/PlayerPanelModel.h"
#include "platform/FileBusy.h"
#include "platform/qt/SoundPlayer.h"
#include "platform/SamePath.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayBytes.h"
#include "replays/ReplayDispatcher.h"
#include "replays/ReplayFolderDiscovery.h"
#include "replays/ReplayRead.h"
#include "replays/SummaryLabels.h"
#include "replays/ShownReplay.h"
#include "replays/SummaryText.h"
#include "settings/ProgramFiles.h"
#include "uikit/DeliberateChoice.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// A colour of the catalogue's tables, 0xRRGGBB.
QColor fromRgb(std::uint32_t rgb) {
    // The masks keep only the low 24 bits. Example: 0x1E90FF gives red 0x1E, green 0x90 and blue
    // 0xFF.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}


}  // namespace

ReplayView::ReplayView(AppServices& services, MainWindow& window, platform::SoundPlayer* sounds)
    : QObject(&window),
      m_services(services),
      m_window(window),
      m_sounds(sounds),
      m_patches(services.file(files::kMods)),
      m_match(new MatchView(services, window)),
      m_mapBox(std::make_unique<MapBox>(*window.infoPanel(), services.games,
                                        fs::path(services.programFolder) / files::kMaps)) {
    // Game 0's icons are loaded up front so paintRows has a set before any replay is read;
    // m_lastGame also starts at 0, so paint reloads icons only when a replay of another game is
    // shown.
    setIconSet(0);

    // The menu gets a callback instead of a row number, so it reads m_currentRow at the moment it
    // acts.
    m_rowMenu = new PlayerRowMenu(services, window, m_shown, [this] { return m_currentRow; });
    connect(m_rowMenu, &PlayerRowMenu::addSpecialRequested, this, &ReplayView::addSelectedToSpecialList);
    connect(m_rowMenu, &PlayerRowMenu::whoisRequested, this, &ReplayView::whoisRequested);
    connect(m_rowMenu, &PlayerRowMenu::customWhoisRequested, this, &ReplayView::customWhoisRequested);
    m_balloons = new PlayerGridBalloons(window.playerGrid(), services, m_shown);

    QTableView* grid = window.playerGrid();
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { m_window.gridMenu()->popup(grid->viewport()->mapToGlobal(at)); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // An invalid current index, meaning no selection, becomes row -1.
                const int row = current.isValid() ? current.row() : -1;
                // The row menu and player panel are still updated for this row, but m_currentRow
                // keeps its old value. The selection goes back to the previous row, or to row 0
                // when the previous was -1, with signals blocked so this lambda does not run
                // again. Example: from row 3 the selection returns to row 3.
                if (row == kGridRows) {
                    // The ninth row can never be selected.
                    updateForRow(row);
                    QItemSelectionModel* selection = m_window.playerGrid()->selectionModel();
                    QSignalBlocker block(selection);
                    const QModelIndex back = m_window.playerGridModel()->index(std::max(previous.row(), 0), 0);
                    selection->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    return;
                }
                rowChanged(row);
            });

    connect(window.browser(), &ReplayBrowser::singleItemSelected, this, &ReplayView::selectItem);
    // A rating is written only when a number was chosen in the open menu.
    auto* choice = new DeliberateChoice(*window.rateMenu());
    // The action's data holds the rating number that rate() writes.
    connect(choice, &DeliberateChoice::chosen, this, [this](QAction* a) { rate(a->data().toInt()); });
    // The filter disables the button on hover when nothing is selected; selectItem enables it
    // again.
    window.rateButton()->installEventFilter(this);
    connect(window.playerPanel(), &PlayerPanel::itemClicked, this, [this](const QString& name, int type) {
        // The uid is the current row's, so the Database window can find the clicked name for that
        // player.
        emit locateName(name, type, qs(m_shown.uid(m_currentRow)));
    });
    for (int i = 0; i < kGameCount; ++i) {
        // One shortcut per game; i is the game index passed to openReplayFolder.
        connect(window.shortcut(i), &QToolButton::clicked, this, [this, i] { openReplayFolder(i); });
    }
    // Row 0 matches m_currentRow's starting value.
    m_rowMenu->update(0);
}

ReplayView::~ReplayView() {
}

void ReplayView::clearSlotRows() {
    // Rows are reset in m_shown and in the grid model together, so balloons and the row menu see
    // no stale player.
    m_shown.rows = {};
    m_window.playerGridModel()->clear();
}

void ReplayView::setIconSet(int game) {
    // m_icons is indexed by the image numbers that ShownRow and GameClass carry.
    m_icons = icons::factionIconSet(m_services.games[game]);
}

void ReplayView::showError(const std::string& text) {
    // Without a message service the error is dropped and nothing is shown.
    if (m_services.messages != nullptr) m_services.messages->error(qs(text));
}

QString ReplayView::selectedFile() const {
    const QStringList paths = m_window.browser()->selectedPaths();
    // No selection or several selected files give an empty string, which callers treat as "no
    // file".
    return paths.size() == 1 ? paths.front() : QString();
}

void ReplayView::selectItem(const QString& path, bool isFolder) {
    m_window.rateButton()->setEnabled(true);
    if (isFolder) {
        emptyForFolder();
        return;
    }
    // A path that no longer exists leaves the shown replay on screen; the row menu is refreshed
    // either way.
    if (QFileInfo::exists(path)) {
        m_window.restartIdleTimerIfRunning();
        showRead(path.toStdString(), ReadReplay(m_services.replay, path.toStdString(), kBuildGameType));
    }
    m_rowMenu->update(m_currentRow);
}

void ReplayView::showRead(const std::string& path, const ReplayRead& read) {
    // Only Missing leaves the view unchanged; any other invalid read clears it.
    if (read.result.status == ReadStatus::Missing) return;
    if (!read.valid()) {
        clearReplayView();
        m_window.showStatusMessage(QStringLiteral("Invaild Replay file!"));
        return;
    }
    showReplay(path, read);
}

void ReplayView::clearReplayView() {
    InfoPanel* info = m_window.infoPanel();
    info->setMapCaption(QString());
    info->setVersionLine(QString());
    info->setBuildLine(QString());
    for (StatusPanel p : {StatusPanel::FileSize, StatusPanel::GamePlayed, StatusPanel::GameLength, StatusPanel::GameType}) {
        m_window.statusPanel(p)->clear();
    }
    info->setSettingsLine(QStringLiteral("Starting Cash:") + QStringLiteral(" $0"));
    m_window.statusPanel(StatusPanel::Rating)->setText(QStringLiteral("Rate: 0"));
    m_window.statusPanel(StatusPanel::GameIcon)->clear();
    info->hidePictures();
    // Nothing is shown now: the next replay's map must be looked up again
    // even when it is the one shown before.
    m_mapBox->forget();
    for (QAction* a : m_window.rateMenu()->actions()) a->setChecked(false);
    clearSlotRows();
    m_match->clear();
}

void ReplayView::showReplay(const std::string& path, const ReplayRead& read) {
    AppServices& s = m_services;
    // A game number outside the table shows as game 0. Example: Game == kGameCount uses games[0].
    const int gameIndex = read.summary.Game < kGameCount ? read.summary.Game : 0;
    const GameClass& game = s.games[gameIndex];
    ShownReplayInputs in;
    // The live check compares the path with that game's replay folder from the preferences.
    in.live = ShownReplay::IsLiveReplay(path, game, s.prefs->repPath[static_cast<std::size_t>(gameIndex)]);
    // The patch label is looked up only when the replay names an executable id.
    if (!read.summary.ExeId.empty()) in.patchLabel = m_patches.label(game.Code, read.summary.ExeId);
    const QString selected = selectedFile();
    // The size comes from the list's single selection, not from path; with none selected, fileSize
    // keeps its default.
    if (!selected.isEmpty()) in.fileSize = static_cast<std::uint64_t>(QFileInfo(selected).size());
    const QDate today = QDate::currentDate();
    // The date is passed as plain year, month and day so ShownReplay::Build does not depend on Qt.
    in.today = {today.year(), today.month(), today.day()};
    // What is shown stays at hand as it was read; the engine reads other
    // replays while this one is on screen.
    const std::string rawMapKey = text::toUpper(read.summary.Map);
    // m_shown must be rebuilt here, before paint, because paint and every row helper read it
    // rather than read.
    m_shown = ShownReplay::Build(read, s.games, in);
    paint(rawMapKey);
    // The header is on screen; what the body proves fills in when it is read.
    m_match->readFor(path, read, m_shown, m_live);
}

void ReplayView::paint(const std::string& rawMapKey) {
    AppServices& s = m_services;
    const ShownReplay& shown = m_shown;
    const GameClass& game = s.games[shown.game];
    InfoPanel* info = m_window.infoPanel();
    QStatusBar* status = m_window.statusBar();
    // Status bar repaints stay off until the end of paint, so all its panels change in one
    // repaint.
    status->setUpdatesEnabled(false);

    // Any sound of the previous replay stops before paintRows can start a new one.
    if (m_sounds != nullptr) m_sounds->stop();

    info->setBuildLine(qs(shown.buildLine));
    info->setVersionLine(qs(shown.versionLine));
    m_backgroundAll = shown.backgroundBehindAll;
    // The value is kept for backgroundBehindAllCells() and also set as a grid property for its
    // drawing.
    m_window.playerGrid()->setProperty("backgroundBehindAllCells", m_backgroundAll);
    // The panel is emptied here; updateForRow at the end of paint fills it for the current row.
    m_window.playerPanel()->setSections(EmptyPlayerPanel());

    info->setSettingsLine(qs(shown.settingsLine));
    m_window.statusPanel(StatusPanel::Rating)->setText(qs(shown.ratingText));
    const int rating = shown.read.summary.Rating;
    // Only the action whose number equals the replay's rating stays checked; a rating of 0
    // unchecks all.
    for (QAction* a : m_window.rateMenu()->actions()) a->setChecked(a->data().toInt() == rating);
    m_window.statusPanel(StatusPanel::GameIcon)
        ->setPixmap(icons::game(qs(game.Code)).pixmap(16, 16));

    // The id column header, the row menu caption and the icon set change only when the game
    // differs from the last painted one.
    if (shown.game != m_lastGame) {
        const QString header = qs(shown.idCaption);
        m_window.playerGridModel()->setHeader(GridColumn::Uid, header);
        m_rowMenu->setIdCaption(header);
        setIconSet(shown.game);
        m_lastGame = shown.game;
    }

    info->setPatchOpen(shown.patchOpen);
    m_window.browser()->setIngameFileName(qs(shown.ingameFileName));
    // Set here so showReplay passes the new value to MatchView::readFor after paint returns.
    m_live = shown.live;

    paintRows();
    m_mapBox->show(m_shown, rawMapKey);

    m_window.statusPanel(StatusPanel::FileSize)->setText(qs(shown.sizeText));
    m_window.statusPanel(StatusPanel::GameType)->setText(qs(shown.gameType));
    info->setGameModeLine(qs(shown.gameModeLine));
    m_window.statusPanel(StatusPanel::GamePlayed)->setText(qs(shown.dateLine.value_or(std::string())));
    m_window.statusPanel(StatusPanel::GameLength)->setText(qs(shown.lengthLine.value_or(std::string())));

    status->setUpdatesEnabled(true);
    // The current row carries over from the previous replay, so the same slot's player panel is
    // shown.
    updateForRow(m_currentRow);
}

void ReplayView::paintRows() {
    AppServices& s = m_services;
    const GameClass& game = s.games[m_shown.game];
    // In games with kRandomReveal the icon list holds a second half for revealed factions.
    // Example: 20 icons, faction 3 revealed gives icon 3 + 10 = 13.
    const std::size_t half = game.has(kRandomReveal) ? m_icons.size() / 2 : 0;
    // An index outside m_icons gives an empty icon instead of reading past the vector.
    auto icon = [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < m_icons.size()
                   ? QIcon(m_icons[static_cast<std::size_t>(index)])
                   : QIcon();
    };
    const bool marked = game.ObserverImage || game.MapHackerImage || game.PlayerImage || game.SpecialImage;
    std::array<QIcon, kGridRows> factions;
    std::array<QIcon, kGridRows> states;
    for (int r = 0; r < kGridRows; ++r) {
        const ShownRow& row = m_shown.rows[static_cast<std::size_t>(r)];
        if (row.filled) factions[static_cast<std::size_t>(r)] = icon(row.factionImage + (row.revealedMark ? static_cast<int>(half) : 0));
        // Games without player lists have no marks: their column stays empty.
        if (marked) states[static_cast<std::size_t>(r)] = icon(row.stateImage);
        // A sound plays for each matching row, with the map hacker check before the special player
        // one; with no sound player nothing plays.
        if (row.state == PlayerState::MapHacker && s.prefs->mapHackerInReplay.enabled && m_sounds) {
            m_sounds->play(qs(s.prefs->mapHackerInReplay.file));
        } else if (row.state == PlayerState::Special && s.prefs->specialPlayer.enabled && m_sounds) {
            m_sounds->play(qs(s.prefs->specialPlayer.file));
        }
    }
    m_window.playerGridModel()->setRows(m_shown.rows, factions, states);
    // The selected row keeps its place: its text takes the new player's colour.
    setSelectionColour(m_currentRow);
}

// The map box looks the shown replay's map up again against the new previews.
void ReplayView::mapPreviewsChanged() {
    m_mapBox->previewsChanged(m_shown);
}

void ReplayView::emptyForFolder() {
    // Unlike clearReplayView, this leaves the map caption and pictures to MapBox::showFolder and
    // also clears the game mode line and the in-game file name.
    for (StatusPanel p : {StatusPanel::FileSize, StatusPanel::GamePlayed, StatusPanel::GameLength, StatusPanel::GameType}) {
        m_window.statusPanel(p)->clear();
    }
    InfoPanel* info = m_window.infoPanel();
    info->setVersionLine(QString());
    info->setBuildLine(QString());
    info->setGameModeLine(QString());
    info->setSettingsLine(QString());
    m_window.browser()->setIngameFileName(QString());
    m_window.playerPanel()->setSections(EmptyPlayerPanel());
    m_window.statusPanel(StatusPanel::Rating)->setText(qs(summary_text::RatingText(0)));
    m_window.statusPanel(StatusPanel::GameIcon)->clear();
    for (QAction* a : m_window.rateMenu()->actions()) a->setChecked(false);
    clearSlotRows();
    m_match->clear();
    m_mapBox->showFolder();
    m_rowMenu->update(m_currentRow);
}

void ReplayView::rowChanged(int row) {
    m_window.restartIdleTimerIfRunning();
    // The row is stored first because updateForRow and the row menu callback read m_currentRow.
    m_currentRow = row;
    updateForRow(row);
    setSelectionColour(row);
}

void ReplayView::setSelectionColour(int row) {
    const auto ink = m_shown.selectionColour(row, m_services.games);
    // With no colour for this row, such as an empty slot, the palette stays as it was.
    if (!ink) return;
    QPalette pal = m_window.playerGrid()->palette();
    pal.setColor(QPalette::HighlightedText, fromRgb(*ink));
    m_window.playerGrid()->setPalette(pal);
}

void ReplayView::updateForRow(int row) {
    m_rowMenu->update(row);
    updatePlayerPanel(row);
}

void ReplayView::updatePlayerPanel(int row) {
    AppServices& s = m_services;
    const int gameIndex = shownGameIndex();
    PlayerPanel* panel = m_window.playerPanel();
    // The notice is set before the early returns, so it changes with the game even when no lookup
    // follows.
    panel->setNotice(s.databases->showsDisabledNotice(gameIndex) ? qs(s.listsOffNotice(gameIndex)) : QString());
    panel->setSections(EmptyPlayerPanel());
    const std::string& uid = m_shown.uid(row);
    // An empty uid, as for an empty slot or a row out of range, leaves the panel empty.
    if (uid.empty()) return;
    // Lookups run only for games that keep player databases and whose databases are in use.
    if (!s.games[gameIndex].has(kKeepsPlayerDatabases) || !s.databases->inUse(gameIndex)) return;
    // The result has one entry per database type, and each becomes one section of the panel.
    const auto matches = s.databases->lookup(uid, gameIndex, s.prefs->maxStaticUid);
    std::array<std::string, kDbTypeCount> texts;
    for (std::size_t t = 0; t < texts.size(); ++t) texts[t] = matches[t].displayText();
    panel->setSections(BuildPlayerPanel(texts));
}

std::pair<QString, QString> ReplayView::balloonFor(int row, int column) const {
    return m_balloons->balloonFor(row, column);
}

bool ReplayView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.rateButton() && event->type() == QEvent::Enter) {
        // The event is not consumed; only the button's enabled state changes.
        if (m_window.browser()->selectedPaths().isEmpty()) m_window.rateButton()->setEnabled(false);
    }
    return QObject::eventFilter(watched, event);
}

void ReplayView::rate(int rating) {
    const QString file = selectedFile();
    // Only ratings 1 to 10 on a single selected file are written. Example: 0 or 11 does nothing.
    if (file.isEmpty() || rating < 1 || rating > 10) return;
    // An empty return means success; any other text is shown as an error, and the shown rating
    // stays unchanged.
    const std::string error = AppendRatingMarker(file.toStdString(), rating);
    if (!error.empty()) {
        showError(error);
        return;
    }
    // The shown copy is updated so the new rating stays without reading the file again.
    m_shown.read.summary.Rating = static_cast<std::uint8_t>(rating);
    m_window.statusPanel(StatusPanel::Rating)->setText(qs(summary_text::RatingText(rating)));
    for (QAction* a : m_window.rateMenu()->actions()) a->setChecked(a->data().toInt() == rating);
}

void ReplayView::openReplayFolder(int game) {
    AppServices& s = m_services;
    // Spaces around the saved folder are trimmed, so a blank setting counts as empty.
    std::string folder = QString::fromStdString(s.prefs->repPath[static_cast<std::size_t>(game)]).trimmed().toStdString();
    if (folder.empty()) {
        // Discovery runs only when no folder is set; a folder it finds is saved to the
        // preferences, so later clicks skip it. If none is found, nothing changes.
        DiscoverReplayFolders(s.games, game, s.system.registry(), s.system.paths());
        folder = s.discoveredReplayFolder(game);
        if (folder.empty()) return;
        s.prefs.change([&](ProgramSettings& p) { p.repPath[static_cast<std::size_t>(game)] = folder; });
    }
    m_window.setBrowserFolder(qs(folder));
}

void ReplayView::addSelectedToSpecialList() {
    // The current row must lie inside the grid and hold a player.
    const bool filled = m_currentRow >= 0 && m_currentRow < kGridRows &&
                        m_shown.rows[static_cast<std::size_t>(m_currentRow)].filled;
    if (!filled || m_services.messages == nullptr) return;
    const auto reason = m_services.messages->askText(QStringLiteral("Adding PLayer To Special List"),
                                                     QStringLiteral("Reason"));
    // A cancelled dialog or a reason of only spaces adds nothing.
    if (!reason || reason->trimmed().isEmpty()) return;
    const ReplaySummary& rec = m_shown.read.summary;
    // The grid row number is the player slot index in the summary.
    const PlayerSlot& slot = rec.Players[static_cast<std::size_t>(m_currentRow)];
    m_services.databases->addPlayer(slot.Name, slot.Uid, rec.Game, DbType::Special, kNoColour,
                                    reason->toStdString());
    const GameClass& game = m_services.games[shownGameIndex()];
    // The state icon is set straight in the model, and only when the special image index lies
    // inside m_icons, so no repaint of the replay is needed.
    if (static_cast<std::size_t>(game.SpecialImage) < m_icons.size()) {
        m_window.playerGridModel()->setStateIcon(m_currentRow, QIcon(m_icons[static_cast<std::size_t>(game.SpecialImage)]));
    }
}

}  // namespace vx
