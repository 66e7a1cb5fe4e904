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
#include "app/PlayerGridModel.h"
#include "app/PlayerPanel.h"
#include "app/ReplayBrowser.h"
#include "uikit/ElidedLabel.h"
#include "uikit/IconFactory.h"
#include "uikit/MenuArrowStyle.h"
#include "uikit/QtText.h"
#include "uikit/WindowPlacement.h"
#include "uikit/UserMessages.h"
#include "uikit/WaitPanel.h"

namespace vx {

namespace {

constexpr int kStatusClearMs = 5000;
constexpr int kIdleMs = 300000;
constexpr int kPlayerRows = 8;


}  // namespace

MainWindow::MainWindow(AppServices& services) : m_services(services) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantrix (version ") + qs(services.version) + QStringLiteral(")"));
    setWindowIcon(icons::application());
    resize(980, 680);

    m_statusTimer = new QTimer(this);
    m_statusTimer->setObjectName(QStringLiteral("Timer2"));
    m_statusTimer->setSingleShot(true);
    m_statusTimer->setInterval(kStatusClearMs);
    connect(m_statusTimer, &QTimer::timeout, this, [this] { statusPanel(StatusPanel::Message)->clear(); });
    m_idleTimer = new QTimer(this);
    m_idleTimer->setObjectName(QStringLiteral("Timer3"));
    m_idleTimer->setInterval(kIdleMs);
    connect(m_idleTimer, &QTimer::timeout, this, &MainWindow::idleTimeout);

    buildMenus();
    buildToolBar();
    buildRegions();
    buildStatusBar();
    buildTray();
    m_wait = new WaitPanel(centralWidget());
}

MainWindow::~MainWindow() {
    saveGridColumns();
}

void MainWindow::buildMenus() {
    m_databasesMenu = new QMenu(QStringLiteral("Databases"), this);
    m_databasesMenu->setObjectName(QStringLiteral("DatabasesMenu"));
    struct Item {
        const char* text;
        const char* name;
        bool enabled;
    };
    // The web update and sharing come with their own windows; empty items
    // are separators.
    for (const Item& item : {Item{"Update from file...", "DbUpdateFromFile", true},
                             Item{"Update from folder...", "DbUpdateFromFolder", true},
                             Item{"Update MH Databases (web)", "DbUpdateWeb", false}, Item{nullptr, nullptr, false},
                             Item{"Optimize", "DbOptimize", true}, Item{nullptr, nullptr, false},
                             Item{"Share", "DbShare", false}, Item{nullptr, nullptr, false},
                             Item{"Import map previews", "ImportMapPreviews", true}}) {
        if (item.text == nullptr) {
            m_databasesMenu->addSeparator();
            continue;
        }
        QAction* a = m_databasesMenu->addAction(QString::fromLatin1(item.text));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setEnabled(item.enabled);
    }
    const QList<QAction*> items = m_databasesMenu->actions();
    m_actions.dbUpdateFromFile = items.at(0);
    m_actions.dbUpdateFromFolder = items.at(1);
    m_actions.dbUpdateWeb = items.at(2);
    m_actions.dbOptimize = items.at(4);
    m_actions.dbShare = items.at(6);
    m_actions.importMapPreviews = items.at(8);
}

void MainWindow::buildToolBar() {
    auto* tools = addToolBar(QStringLiteral("Tools"));
    m_tools = tools;
    tools->setObjectName(QStringLiteral("MainToolBar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The main tools; each comes alive with the window it opens.
    QAction** places[] = {&m_actions.whois,  &m_actions.find,   &m_actions.library, &m_actions.databases,
                         &m_actions.kovt,   &m_actions.update, &m_actions.help,    &m_actions.options};
    const char* const names[] = {"Whois", "Find", "Library", "Databases", "K.O.V.T.", "Update", "Help", "Options"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        QAction* a = tools->addAction(QString::fromLatin1(names[i]));
        a->setObjectName(QStringLiteral("Tool") + QString::fromLatin1(names[i]).remove(QLatin1Char('.')));
        a->setEnabled(false);
        *places[i] = a;
    }
    // A click opens the Database window, the arrow the menu.
    m_actions.databases->setEnabled(true);
    m_actions.databases->setMenu(m_databasesMenu);
    showMenuArrow(m_actions.databases);
    auto* spacer = new QWidget(tools);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tools->addWidget(spacer);
    m_actions.close = tools->addAction(QStringLiteral("Close"));
    m_actions.close->setObjectName(QStringLiteral("ToolClose"));
    connect(m_actions.close, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::showMenuArrow(QAction* action) {
    auto* button = qobject_cast<QToolButton*>(m_tools->widgetForAction(action));
    if (button == nullptr) return;
    if (m_menuArrowStyle == nullptr) {
        m_menuArrowStyle = new MenuArrowStyle;
        m_menuArrowStyle->setParent(this);
    }
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setStyle(m_menuArrowStyle);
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
    // Rows 1 to 8 show the slots; a ninth row stays empty and unselectable.
    m_grid = new QTableView(m_centre);
    m_gridModel = new PlayerGridModel(m_grid);
    m_grid->setModel(m_gridModel);
    m_grid->setObjectName(QStringLiteral("PlayerGrid"));
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setMouseTracking(true);
    m_grid->setIconSize(QSize(20, 18));
    {
        // The selected row's text wears its player's colour: a light
        // highlight keeps every colour readable.
        QPalette pal = m_grid->palette();
        pal.setColor(QPalette::Highlight, QColor(205, 222, 245));
        m_grid->setPalette(pal);
    }
    for (int c = 0; c < keys::kGridColumns; ++c) {
        m_grid->setColumnWidth(c, m_services.settings.get(keys::gridColumn(c)));
    }
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The APM column after the replay's own: room for "123.4" and its mark.
    m_grid->setColumnWidth(PlayerGridModel::kApmColumn, 72);
    for (int r = 0; r <= kPlayerRows; ++r) m_grid->setRowHeight(r, 20);
    // A column never cuts a replay's text short: it widens to its widest
    // cell (up to a limit; the whole text is the cell's tooltip beyond it).
    connect(m_gridModel, &QAbstractItemModel::dataChanged, this, &MainWindow::fitGridColumns);
    m_gridMenu = new QMenu(m_grid);
    m_gridMenu->setObjectName(QStringLiteral("GridMenu"));

    m_browser = new ReplayBrowser(m_services.messages, m_centre);

    m_playerPanel = new PlayerPanel(m_outer);

    m_outer->setStretchFactor(1, 1);
    m_outer->setSizes({185, 600, 109});
    setCentralWidget(m_outer);
}

void MainWindow::fitGridColumns() {
    constexpr int kWidest = 240;
    for (int c = 0; c <= PlayerGridModel::kApmColumn; ++c) {
        if (c == 1) continue;  // the name column takes the room that is left
        const int width = m_grid->columnWidth(c);
        m_grid->resizeColumnToContents(c);
        m_grid->setColumnWidth(c, std::clamp(m_grid->columnWidth(c), width, std::max(width, kWidest)));
    }
}

void MainWindow::buildStatusBar() {
    static constexpr int kWidths[kStatusPanels] = {100, 188, 124, 130, 0, 20, 20, 20, 20};
    for (int i = 0; i < kStatusPanels; ++i) {
        // Texts end in "…" (whole in the tooltip) rather than push the others.
        auto* label = new ElidedLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->installEventFilter(this);
        // Each panel asks for its width and gives it up down to a few letters
        // when the window is narrow.
        if (kWidths[i] > 0) {
            label->setPreferredWidth(kWidths[i]);
            label->setMinimumWidth(std::min(kWidths[i], 40));
            label->setMaximumWidth(std::max(kWidths[i] * 2, 40));
        }
        statusBar()->addWidget(label, i == static_cast<int>(StatusPanel::Message) ? 1 : 0);
        m_panels[static_cast<std::size_t>(i)] = label;
        if (i == 3) {
            // "Rate it" sits next to the rating panel.
            m_rate = new QToolButton(this);
            m_rate->setObjectName(QStringLiteral("RateIt"));
            m_rate->setText(QStringLiteral("Rate it"));
            m_rate->setPopupMode(QToolButton::InstantPopup);
            m_rateMenu = new QMenu(m_rate);
            m_rateMenu->setObjectName(QStringLiteral("RateMenu"));
            auto* group = new QActionGroup(m_rateMenu);
            for (int n = 1; n <= 10; ++n) {
                QAction* a = m_rateMenu->addAction(QString::number(n));
                a->setCheckable(true);
                a->setData(n);
                group->addAction(a);
            }
            m_rate->setMenu(m_rateMenu);
            statusBar()->addWidget(m_rate);
        }
    }
    statusPanel(StatusPanel::Rating)->setText(QStringLiteral("Rate:"));
}

void MainWindow::buildTray() {
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("TrayMenu"));
    // Entries for windows that do not exist yet stay disabled.
    QAction** places[] = {&m_actions.trayEngineToggle, &m_actions.trayEngineWindow, &m_actions.trayUidDatabase,
                         &m_actions.trayFind, &m_actions.trayLibrary};
    const char* const texts[] = {"K.O.V.T. Disabled", "Open K.O.V.T. Options Window", "UID Database ", "Find...",
                                 "Library..."};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        *places[i] = m_trayMenu->addAction(QString::fromLatin1(texts[i]));
        (*places[i])->setEnabled(false);
    }
    m_actions.trayEngineToggle->setObjectName(QStringLiteral("KOVTDisabled1"));
    m_actions.trayEngineToggle->setIcon(icons::engineState(false));
    m_trayMenu->addSeparator();
    m_actions.trayClose = m_trayMenu->addAction(QStringLiteral("Close Vantrix"));
    m_actions.trayClose->setObjectName(QStringLiteral("TrayClose"));
    connect(m_actions.trayClose, &QAction::triggered, this, &MainWindow::closeProgram);

    m_tray = new QSystemTrayIcon(icons::trayIcon(false), this);
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) restoreFromTray();
    });
    if (QSystemTrayIcon::isSystemTrayAvailable()) m_tray->show();
    updateTrayToolTip();
}

void MainWindow::showEngineState(bool on) {
    statusPanel(StatusPanel::EngineState)->setPixmap(icons::engineState(on).pixmap(16, 16));
    m_tray->setIcon(icons::trayIcon(on));
    m_actions.trayEngineToggle->setIcon(icons::engineState(on));
    m_actions.trayEngineToggle->setText(on ? QStringLiteral("K.O.V.T. Enabled") : QStringLiteral("K.O.V.T. Disabled"));
}

void MainWindow::showEngineGame(int game) {
    const GameClass& g = m_services.games[std::clamp(game, 0, kGameCount - 1)];
    statusPanel(StatusPanel::EngineGame)->setPixmap(icons::game(qs(g.Code)).pixmap(16, 16));
    statusPanel(StatusPanel::EngineGame)->setToolTip(qs(g.Title));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < kStatusPanels; ++i) {
            if (watched == m_panels[static_cast<std::size_t>(i)]) emit statusPanelClicked(static_cast<StatusPanel>(i));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::updateTrayToolTip() {
    m_tray->setToolTip(windowTitle());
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
    statusPanel(StatusPanel::Message)->setText(text);
    m_statusTimer->start();
}

void MainWindow::setStatusMessageTimeout(int ms) {
    m_statusTimer->setInterval(ms);
}

QString MainWindow::statusMessage() const {
    return statusPanel(StatusPanel::Message)->text();
}

void MainWindow::setMessagePanel(const QString& text) {
    statusPanel(StatusPanel::Message)->setText(text);
}

void MainWindow::setLoadingGameIcon(int icon) {
    QLabel* panel = statusPanel(StatusPanel::GameIcon);
    if (icon < 0) {
        panel->clear();
    } else {
        panel->setText(QString::number(icon));
    }
}

void MainWindow::showWaitPanel(const QString& caption) {
    if (m_services.switches.noSplash) return;
    m_wait->setCaption(caption);
    m_wait->showCentred();
}

void MainWindow::hideWaitPanel() {
    m_wait->hide();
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
    if (m_idleTimer->isActive()) m_idleTimer->start();
}

void MainWindow::idleTimeout() {
    if (QApplication::activeWindow() != nullptr || !m_services.prefs->idleTimerEnabled ||
        isMinimized() || isHidden()) {
        return;
    }
    // Minimise to the tray; without a tray the window is just minimised.
    if (m_tray->isVisible()) {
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
    if (!SavePlacement(*this, m_services.settings, "Form1") && m_services.messages != nullptr) {
        m_services.messages->error(QString::fromStdString(m_services.settings.lastError()));
    }
}

void MainWindow::saveGridColumns() {
    for (int c = 0; c < keys::kGridColumns; ++c) {
        m_services.settings.set(keys::gridColumn(c), m_grid->columnWidth(c));
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    m_rate->setEnabled(true);
    if (!m_shownOnce) {
        m_shownOnce = true;
        restorePlacement();
        // The window has its size now: the split is laid out again in it.
        applyBrowserSplit();
        emit firstShown();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    savePlacement();
    saveGridColumns();
    // Everything the close changed reaches Options.ini in one write.
    m_services.settings.flush();
    m_tray->hide();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && m_tray != nullptr) updateTrayToolTip();
}

}  // namespace vx
