/*
 * Assembles the main window from its parts (toolbar, splitter regions, status panels, tray and
 * wait panel) and offers them to the rest of the program, mostly by forwarding to MainToolBar,
 * MainTray, MainStatusPanels and ReplayBrowser. Construction order matters: the toolbar and the
 * tray fill the shared MainWindowActions that later connections read, and the wait panel is
 * parented to the central widget that buildRegions sets. Layout moves between ProgramSettings and
 * the splitters through applyLayout and storeLayout. Placement is restored on the first show and
 * saved, with the grid columns, on close. An idle timer hides or minimises the window after five
 * minutes without use.
 */
#include "app/MainWindow.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/InfoPanel.h"
#include "app/MainToolBar.h"
#include "app/MainTray.h"
#include "app/PlayerGridModel.h"
#include "app/PlayerGridView.h"
#include "app/PlayerPanel.h"
#include "app/ReplayBrowser.h"
#include "uikit/ElidedLabel.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"
#include "uikit/WindowPlacement.h"
#include "uikit/UserMessages.h"
#include "uikit/WaitPanel.h"

namespace vx {

namespace {

// 300000 ms is five minutes.
constexpr int kIdleMs = 300000;


}  // namespace

MainWindow::MainWindow(AppServices& services) : m_services(services) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantrix (version ") + qs(services.version) + QStringLiteral(")"));
    setWindowIcon(icons::application());
    resize(980, 680);

    m_idleTimer = new QTimer(this);
    m_idleTimer->setObjectName(QStringLiteral("IdleTimer"));
    m_idleTimer->setInterval(kIdleMs);
    connect(m_idleTimer, &QTimer::timeout, this, &MainWindow::idleTimeout);

    buildToolBar();
    buildRegions();
    buildStatusBar();
    buildTray();
    // This has to come after buildRegions, which sets the central widget the panel is parented to.
    m_wait = new WaitPanel(centralWidget());
}

MainWindow::~MainWindow() {
    // Grid columns are saved here as well as in closeEvent, so they are also kept when the window
    // is destroyed without a close event.
    saveGridColumns();
}

void MainWindow::buildToolBar() {
    m_tools = new MainToolBar(m_actions, this);
    addToolBar(m_tools);
    // The Close tool goes through close(), so closeEvent and its close query still apply.
    connect(m_actions.close, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::showMenuArrow(QAction* action) {
    m_tools->showMenuArrow(action);
}

QToolBar* MainWindow::toolBar() const {
    return m_tools;
}

QSystemTrayIcon* MainWindow::trayIcon() const {
    return m_tray->icon();
}

QMenu* MainWindow::trayMenu() const {
    return m_tray->menu();
}

QMenu* MainWindow::databasesMenu() const {
    return m_tools->databasesMenu();
}

void MainWindow::buildRegions() {
    m_outer = new QSplitter(Qt::Horizontal, this);
    m_outer->setObjectName(QStringLiteral("OuterSplit"));

    m_info = new InfoPanel(m_outer);
    // One replay-folder shortcut per game, in catalogue order.
    for (int i = 0; i < GameCatalogue::size(); ++i) {
        const GameClass& g = m_services.games[i];
        m_shortcuts[static_cast<std::size_t>(i)] = m_info->addShortcut(
            icons::game(qs(g.Code)), qs(g.Title), QStringLiteral("RepFolder") + qs(g.Code));
    }

    m_centre = new QSplitter(Qt::Vertical, m_outer);
    m_centre->setObjectName(QStringLiteral("CentreSplit"));
    m_grid = new PlayerGridView(m_services.settings, m_centre);

    m_browser = new ReplayBrowser(m_services.messages, m_centre);

    m_playerPanel = new PlayerPanel(m_outer);

    // Index 1 is the centre splitter, so on a resize the centre takes the extra width while the
    // side panels keep theirs; 185/600/109 is only the starting split.
    m_outer->setStretchFactor(1, 1);
    m_outer->setSizes({185, 600, 109});
    setCentralWidget(m_outer);
}

void MainWindow::buildStatusBar() {
    m_status = new MainStatusPanels(statusBar());
    connect(m_status, &MainStatusPanels::clicked, this, &MainWindow::statusPanelClicked);
}

void MainWindow::buildTray() {
    m_tray = new MainTray(m_actions, this);
    connect(m_tray, &MainTray::restoreRequested, this, &MainWindow::restoreFromTray);
    // closeProgram first brings the window back from the tray, so a hidden window is shown again
    // before the close is asked.
    connect(m_actions.trayClose, &QAction::triggered, this, &MainWindow::closeProgram);
    // The tooltip mirrors the window title, and changeEvent keeps it current when the title
    // changes.
    updateTrayToolTip();
}

void MainWindow::showEngineState(bool on) {
    statusPanel(StatusPanel::EngineState)->setPixmap(icons::engineState(on).pixmap(16, 16));
    m_tray->showEngineState(on);
}

void MainWindow::showEngineGame(int game) {
    // Out-of-range game numbers are clamped, so -1 shows game 0 and any number past the end shows
    // the last game.
    const GameClass& g = m_services.games[std::clamp(game, 0, kGameCount - 1)];
    statusPanel(StatusPanel::EngineGame)->setPixmap(icons::game(qs(g.Code)).pixmap(16, 16));
    statusPanel(StatusPanel::EngineGame)->setToolTip(qs(g.Title));
}

void MainWindow::updateTrayToolTip() {
    m_tray->icon()->setToolTip(windowTitle());
}

void MainWindow::restoreFromTray() {
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::closeProgram() {
    restoreFromTray();
    close();
}

void MainWindow::showStatusMessage(const QString& text) {
    m_status->showMessage(text);
}

void MainWindow::setStatusMessageTimeout(int ms) {
    m_status->setMessageTimeout(ms);
}

QString MainWindow::statusMessage() const {
    return m_status->message();
}

void MainWindow::setMessagePanel(const QString& text) {
    statusPanel(StatusPanel::Message)->setText(text);
}

void MainWindow::setLoadingGameIcon(int icon) {
    QLabel* panel = statusPanel(StatusPanel::GameIcon);
    // A negative icon number clears the panel; any other number is shown as text, for example 3
    // shows "3".
    if (icon < 0) {
        panel->clear();
    } else {
        panel->setText(QString::number(icon));
    }
}

void MainWindow::showWaitPanel(const QString& caption) {
    // With the noSplash switch the wait panel is never shown, although hideWaitPanel still resets
    // it.
    if (m_services.switches.noSplash) return;
    m_wait->setCaption(caption);
    m_wait->showCentred();
}

void MainWindow::hideWaitPanel() {
    m_wait->hide();
    // Progress and the cancel option are reset, so the next caller starts from an empty bar that
    // cannot be cancelled.
    m_wait->setProgress(0, 0);
    m_wait->setCancellable(false);
}

void MainWindow::setIdleTimerEnabled(bool enabled) {
    if (enabled) {
        m_idleTimer->start();
    } else {
        m_idleTimer->stop();
    }
}

bool MainWindow::idleTimerActive() const {
    return m_idleTimer->isActive();
}

void MainWindow::restartIdleTimerIfRunning() {
    // Calling start on an active QTimer restarts the full five-minute interval; a stopped timer
    // stays stopped.
    if (m_idleTimer->isActive()) m_idleTimer->start();
}

void MainWindow::idleTimeout() {
    // Nothing happens while any of the program's windows is active, when the preference is off, or
    // when the window is already minimised or hidden.
    if (QApplication::activeWindow() != nullptr || !m_services.prefs->idleTimerEnabled ||
        isMinimized() || isHidden()) {
        return;
    }
    // Minimise to the tray; without a tray the window is just minimised.
    if (m_tray->icon()->isVisible()) {
        hide();
    } else {
        showMinimized();
    }
}

void MainWindow::applyLayout() {
    const ProgramSettings& p = m_services.prefs.get();
    m_info->setVisible(!p.leftPanelClosed);
    m_grid->setVisible(!p.topPanelClosed);
    m_browser->tree()->setVisible(!p.bottomPanelClosed);
    m_playerPanel->setVisible(!p.rightPanelClosed);
    QList<int> outer = m_outer->sizes();
    // Only open panels take their stored width, clamped at zero; the centre keeps its current size
    // and the splitter adjusts the rest.
    if (!p.leftPanelClosed) outer[0] = std::max(0, p.leftPanelWidth);
    if (!p.rightPanelClosed) outer[2] = std::max(0, p.rightPanelWidth);
    m_outer->setSizes(outer);
    applyBrowserSplit();
}

void MainWindow::applyBrowserSplit() {
    const ProgramSettings& p = m_services.prefs.get();
    if (p.bottomPanelClosed) return;
    // As weights: the splitter shares out whatever width it has in this
    // proportion (before the first show it has no final width yet).
    const int percent = std::clamp(p.bottomPanelPercent, 0, 100);
    // The values are weights, so a split of 48 gives {4800, 5200}, and QSplitter shares out its
    // real height in that 48:52 ratio.
    m_browser->splitter()->setSizes({percent * 100, (100 - percent) * 100});
}

void MainWindow::storeLayout() {
    m_services.prefs.change([this](ProgramSettings& p) { storeLayoutIn(p); });
}

void MainWindow::storeLayoutIn(ProgramSettings& p) const {
    p.leftPanelClosed = m_info->isHidden();
    p.topPanelClosed = m_grid->isHidden();
    p.bottomPanelClosed = m_browser->tree()->isHidden();
    p.rightPanelClosed = m_playerPanel->isHidden();
    const QList<int> outer = m_outer->sizes();
    // A closed left panel stores the default 185, while a closed right panel keeps the width
    // stored before.
    p.leftPanelWidth = p.leftPanelClosed ? 185 : outer.value(0, 185);
    if (!p.rightPanelClosed) p.rightPanelWidth = outer.value(2, p.rightPanelWidth);
    const QList<int> browser = m_browser->splitter()->sizes();
    const int total = browser.value(0) + browser.value(1);
    // Rounded, not cut: the same split comes back at every start.
    p.bottomPanelPercent =
        p.bottomPanelClosed || total <= 0 ? 48 : (browser.value(0) * 100 + total / 2) / total;
}

void MainWindow::setBrowserFolder(const QString& folder) {
    m_browser->setFolder(folder);
}

QString MainWindow::browserFolder() const {
    return m_browser->folder();
}

void MainWindow::setFileListEnabled(bool enabled) {
    m_browser->setListEnabled(enabled);
}

void MainWindow::restorePlacement() {
    RestorePlacement(*this, m_services.settings, "Form1");
}

void MainWindow::savePlacement() {
    // An error is reported only when saving fails and a message sink exists; otherwise the failure
    // is silent.
    if (!SavePlacement(*this, m_services.settings, "Form1") && m_services.messages != nullptr) {
        m_services.messages->error(QString::fromStdString(m_services.settings.lastError()));
    }
}

void MainWindow::saveGridColumns() {
    m_grid->saveColumns();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The rate button is enabled on every show, not only the first one.
    rateButton()->setEnabled(true);
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Placement is restored only once, so later shows, such as coming back from the tray, keep
        // wherever the user left the window.
        restorePlacement();
        // The window has its size now: the split is laid out again in it.
        applyBrowserSplit();
        emit firstShown();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // With no close query set the window always closes; a query that returns false cancels the
    // close before anything is saved.
    if (m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    savePlacement();
    saveGridColumns();
    // Everything the close changed reaches Options.ini in one write.
    m_services.settings.flush();
    // The tray icon is hidden so that it does not stay in the tray after the window has closed.
    m_tray->icon()->hide();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The m_tray check is needed because the constructor's setWindowTitle sends this event before
    // buildTray has created the tray.
    if (event->type() == QEvent::WindowTitleChange && m_tray != nullptr) updateTrayToolTip();
}

}  // namespace vx
