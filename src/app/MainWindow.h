#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

#include "app/MainStatusPanels.h"
#include "app/MainWindowActions.h"
#include "app/PlayerGridView.h"
#include "uikit/MainWindowHook.h"

class QLabel;
class QSplitter;
class QSystemTrayIcon;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class QAction;
class QMenu;

namespace vx {

class MainToolBar;
class MainTray;
class PlayerGridModel;
struct ProgramSettings;

struct AppServices;
class InfoPanel;
class PlayerPanel;
class ReplayBrowser;
class WaitPanel;


// The main window "Vantrix" and its regions: the information panel, the
// player grid, the folder tree and file list, the player panel and the status
// bar with nine panels. Start-up and shutdown rules live in AppController;
// the window offers the operations other parts of the program use.
class MainWindow final : public QMainWindow, public MainWindowHook {
    Q_OBJECT

public:
    explicit MainWindow(AppServices& services);
    ~MainWindow() override;

    // Asked when the window is to close: true lets it close.
    void setCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }
    // Closing for good (the tray's "Close Vantrix").
    void closeProgram();

    // A notice in the message panel, cleared 5 seconds later.
    void showStatusMessage(const QString& text) override;
    QString statusMessage() const;
    // How long a status message stays (5 seconds unless tests ask otherwise).
    void setStatusMessageTimeout(int ms);
    QLabel* statusPanel(StatusPanel panel) const { return m_status->panel(panel); }

    // MainWindowHook
    QWidget* hookWidget() override { return this; }
    void setMessagePanel(const QString& text) override;
    void setLoadingGameIcon(int icon) override;
    void showWaitPanel(const QString& caption) override;
    void hideWaitPanel() override;
    WaitPanel* waitPanel() const override { return m_wait; }
    void setFileListEnabled(bool enabled) override;

    // Idle minimise after five minutes without use.
    void setIdleTimerEnabled(bool enabled);
    bool idleTimerActive() const;
    // Any use of the window (a replay read, a row chosen) starts the wait anew.
    void restartIdleTimerIfRunning();
    // What the idle timer does when it fires.
    void idleTimeout();

    // Layout state from and to the settings.
    void applyLayout();
    void storeLayout();
    // The folder tree's share of the browser, as kept.
    void applyBrowserSplit();

    // Folder tree: roots the tree at the desktop and selects folder, or at the
    // user's home when folder is empty.
    void setBrowserFolder(const QString& folder);
    QString browserFolder() const;

    // Window placement in the settings store ("Form1FormState").
    void restorePlacement();
    void savePlacement();
    // The player grid's column widths in [Grid].
    void saveGridColumns();

    QMenu* databasesMenu() const;
    InfoPanel* infoPanel() const { return m_info; }
    QTableView* playerGrid() const { return m_grid; }
    PlayerGridModel* playerGridModel() const { return m_grid->gridModel(); }
    PlayerPanel* playerPanel() const { return m_playerPanel; }
    ReplayBrowser* browser() const { return m_browser; }
    QToolButton* rateButton() const { return m_status->rateButton(); }
    QMenu* rateMenu() const { return m_status->rateMenu(); }
    QMenu* gridMenu() const { return m_grid->menu(); }
    QToolButton* shortcut(int game) const { return m_shortcuts.at(static_cast<std::size_t>(game)); }
    QSystemTrayIcon* trayIcon() const;
    QMenu* trayMenu() const;
    // The tools, the Databases menu and the tray menu, by name.
    const MainWindowActions& actions() const { return m_actions; }
    QToolBar* toolBar() const;
    // A tool whose click does one thing and whose ▾ arrow opens its menu.
    void showMenuArrow(QAction* action);
    // The engine's state in panel 7, the tray icon and the tray entry.
    void showEngineState(bool on);
    // The engine's current game in panel 5.
    void showEngineGame(int game);
    void updateTrayToolTip();

signals:
    // The window was shown for the first time.
    void firstShown();
    // A click on a status bar panel.
    void statusPanelClicked(StatusPanel panel);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void storeLayoutIn(ProgramSettings& p) const;
    void buildRegions();
    void buildToolBar();
    void buildStatusBar();
    void buildTray();
    void restoreFromTray();

    AppServices& m_services;
    std::function<bool()> m_closeQuery;
    bool m_shownOnce = false;

    QSplitter* m_outer = nullptr;    // information panel | centre | player panel
    QSplitter* m_centre = nullptr;   // player grid / browser
    InfoPanel* m_info = nullptr;
    PlayerPanel* m_playerPanel = nullptr;
    PlayerGridView* m_grid = nullptr;
    ReplayBrowser* m_browser = nullptr;
    std::array<QToolButton*, 10> m_shortcuts{};
    MainStatusPanels* m_status = nullptr;
    WaitPanel* m_wait = nullptr;
    QTimer* m_idleTimer = nullptr;    // idle minimise
    MainTray* m_tray = nullptr;
    MainWindowActions m_actions;
    MainToolBar* m_tools = nullptr;
};

}  // namespace vx
