#include "app/MainWindow.h"

#include <QAction>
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
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/AppServices.h"
#include "app/IconFactory.h"
#include "app/UserMessages.h"
#include "app/WaitPanel.h"

namespace vx {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

constexpr int kStatusClearMs = 5000;
constexpr int kIdleMs = 300000;
constexpr int kPlayerRows = 8;

// Replay files the file list shows.
const QStringList kReplayFilters = {QStringLiteral("*.rep"), QStringLiteral("*.CNC3Replay"),
                                    QStringLiteral("*.bfme2replay"), QStringLiteral("*.rec"),
                                    QStringLiteral("*.SupremeCommanderReplay")};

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
    connect(m_statusTimer, &QTimer::timeout, this, [this] { statusPanel(kStatusMessagePanel)->clear(); });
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
    services.replay.idleTimer = this;
}

MainWindow::~MainWindow() {
    m_services.replay.idleTimer = nullptr;
    saveGridColumns();
}

void MainWindow::buildMenus() {
    m_databasesMenu = menuBar()->addMenu(QStringLiteral("Databases"));
    m_databasesMenu->setObjectName(QStringLiteral("DatabasesMenu"));
    struct Item {
        const char* text;
        const char* name;
        bool enabled;
    };
    // The web update and sharing come with their own windows.
    for (const Item& item : {Item{"Update from file...", "DbUpdateFromFile", true},
                             Item{"Update from folder...", "DbUpdateFromFolder", true},
                             Item{"Update MH Databases (web)", "DbUpdateWeb", false},
                             Item{"Optimize", "DbOptimize", true}, Item{"Share", "DbShare", false}}) {
        QAction* a = m_databasesMenu->addAction(QString::fromLatin1(item.text));
        a->setObjectName(QString::fromLatin1(item.name));
        a->setEnabled(item.enabled);
    }
}

void MainWindow::buildToolBar() {
    auto* tools = addToolBar(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("MainToolBar"));
    tools->setMovable(false);
    // The six main tools; each comes alive with the window it opens.
    for (const char* name : {"K.O.V.T.", "Find", "Database", "Options", "Update", "About"}) {
        QAction* a = tools->addAction(QString::fromLatin1(name));
        a->setObjectName(QStringLiteral("Tool") + QString::fromLatin1(name).remove(QLatin1Char('.')));
        a->setEnabled(false);
    }
    tools->addSeparator();
    // One replay-folder shortcut per game, in catalogue order.
    for (int i = 0; i < GameCatalogue::size(); ++i) {
        const GameClass& g = m_services.games[i];
        auto* b = new QToolButton(tools);
        b->setObjectName(QStringLiteral("RepFolder") + qs(g.Code));
        b->setIcon(icons::game(qs(g.Code), icons::gameColour(i)));
        b->setToolTip(qs(g.Title));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, i] {
            const std::string& folder = m_services.prefs.repPath[static_cast<std::size_t>(i)];
            if (!folder.empty()) {
                setBrowserFolder(qs(m_services.system.paths()
                                        .nativePath(m_services.system.paths().expandEnvironment(folder))
                                        .string()));
            }
        });
        tools->addWidget(b);
    }
}

void MainWindow::buildRegions() {
    m_outer = new QSplitter(Qt::Horizontal, this);
    m_outer->setObjectName(QStringLiteral("OuterSplit"));

    m_infoPanel = new QWidget(m_outer);
    m_infoPanel->setObjectName(QStringLiteral("InformationPanel"));
    auto* info = new QVBoxLayout(m_infoPanel);
    for (const char* group : {"Map Info", "Patch", "Other", "Links"}) {
        auto* box = new QGroupBox(QString::fromLatin1(group), m_infoPanel);
        box->setObjectName(QStringLiteral("Group") + QString::fromLatin1(group).remove(QLatin1Char(' ')));
        box->setLayout(new QVBoxLayout);
        info->addWidget(box);
    }
    info->addStretch();

    m_centre = new QSplitter(Qt::Vertical, m_outer);
    m_centre->setObjectName(QStringLiteral("CentreSplit"));
    m_grid = new QTableWidget(kPlayerRows, keys::kGridColumns, m_centre);
    m_grid->setObjectName(QStringLiteral("PlayerGrid"));
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < keys::kGridColumns; ++c) {
        m_grid->setColumnWidth(c, m_services.settings.get(keys::gridColumn(c)));
    }
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Name"),
                                       QStringLiteral("Faction"), QStringLiteral("Colour"),
                                       QStringLiteral("Team"), QStringLiteral("UID"),
                                       QStringLiteral("DB")});

    auto* browserArea = new QWidget(m_centre);
    browserArea->setObjectName(QStringLiteral("BrowserArea"));
    auto* browserLayout = new QVBoxLayout(browserArea);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    m_pathBox = new QLineEdit(browserArea);
    m_pathBox->setObjectName(QStringLiteral("PathBox"));
    connect(m_pathBox, &QLineEdit::returnPressed, this, [this] { setBrowserFolder(m_pathBox->text()); });
    browserLayout->addWidget(m_pathBox);
    m_browser = new QSplitter(Qt::Horizontal, browserArea);
    m_browser->setObjectName(QStringLiteral("BrowserSplit"));
    m_folderModel = new QFileSystemModel(this);
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folderModel->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(m_browser);
    m_tree->setObjectName(QStringLiteral("FolderTree"));
    m_tree->setModel(m_folderModel);
    for (int c = 1; c < m_folderModel->columnCount(); ++c) m_tree->hideColumn(c);
    m_tree->setHeaderHidden(true);
    connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        setBrowserFolder(m_folderModel->filePath(index));
    });
    auto* listArea = new QWidget(m_browser);
    auto* listLayout = new QVBoxLayout(listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* ingame = new QLabel(QStringLiteral("Ingame File Name: "), listArea);
    ingame->setObjectName(QStringLiteral("IngameFileName"));
    listLayout->addWidget(ingame);
    m_fileModel = new QFileSystemModel(this);
    m_fileModel->setFilter(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
    m_fileModel->setNameFilters(kReplayFilters);
    m_fileModel->setNameFilterDisables(false);
    m_files = new QListView(listArea);
    m_files->setObjectName(QStringLiteral("FileList"));
    m_files->setModel(m_fileModel);
    m_files->setViewMode(QListView::ListMode);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setEnabled(false);  // until the databases are loaded
    listLayout->addWidget(m_files);
    browserLayout->addWidget(m_browser);

    m_playerPanel = new QWidget(m_outer);
    m_playerPanel->setObjectName(QStringLiteral("PlayerPanel"));
    auto* playerLayout = new QVBoxLayout(m_playerPanel);
    auto* pages = new QToolBox(m_playerPanel);
    pages->setObjectName(QStringLiteral("PlayerPanelPages"));
    pages->addItem(new QWidget(pages), QStringLiteral("UID (static)"));
    pages->setCurrentIndex(0);
    playerLayout->addWidget(pages);

    m_outer->setStretchFactor(1, 1);
    setCentralWidget(m_outer);
}

void MainWindow::buildStatusBar() {
    static constexpr int kWidths[kStatusPanels] = {120, 200, 90, 70, 260, 30, 30, 30, 90};
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setMinimumWidth(kWidths[i]);
        statusBar()->addWidget(label, i == kStatusMessagePanel ? 1 : 0);
        m_panels[static_cast<std::size_t>(i)] = label;
    }
}

void MainWindow::buildTray() {
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("TrayMenu"));
    // Entries for windows that do not exist yet stay disabled.
    for (const char* text : {"K.O.V.T. Disabled", "Open K.O.V.T. Options Window", "UID Database ",
                             "Find..."}) {
        QAction* a = m_trayMenu->addAction(QString::fromLatin1(text));
        a->setEnabled(false);
    }
    m_trayMenu->addSeparator();
    QAction* close = m_trayMenu->addAction(QStringLiteral("Close Vantrix"));
    close->setObjectName(QStringLiteral("TrayClose"));
    connect(close, &QAction::triggered, this, &MainWindow::closeProgram);

    m_tray = new QSystemTrayIcon(icons::application(), this);
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) restoreFromTray();
    });
    if (QSystemTrayIcon::isSystemTrayAvailable()) m_tray->show();
    updateTrayToolTip();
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
    statusPanel(kStatusMessagePanel)->setText(text);
    m_statusTimer->start();
}

QString MainWindow::statusMessage() const {
    return statusPanel(kStatusMessagePanel)->text();
}

void MainWindow::showWaitPanel(const QString& caption) {
    if (m_services.switches.noSplash) return;
    m_wait->setCaption(caption);
    m_wait->showCentred();
}

void MainWindow::hideWaitPanel() {
    m_wait->hide();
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
    if (QApplication::activeWindow() != nullptr || !m_services.prefs.idleTimerEnabled ||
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
    const ProgramSettings& p = m_services.prefs;
    m_infoPanel->setVisible(!p.leftPanelClosed);
    m_grid->setVisible(!p.topPanelClosed);
    m_tree->setVisible(!p.bottomPanelClosed);
    m_playerPanel->setVisible(!p.rightPanelClosed);
    QList<int> outer = m_outer->sizes();
    if (!p.leftPanelClosed) outer[0] = std::max(0, p.leftPanelWidth);
    if (!p.rightPanelClosed) outer[2] = std::max(0, p.rightPanelWidth);
    m_outer->setSizes(outer);
    if (!p.bottomPanelClosed) {
        const int percent = std::clamp(p.bottomPanelPercent, 0, 100);
        const int total = std::max(100, m_browser->width());
        m_browser->setSizes({total * percent / 100, total - total * percent / 100});
    }
}

void MainWindow::storeLayout() {
    ProgramSettings& p = m_services.prefs;
    p.leftPanelClosed = m_infoPanel->isHidden();
    p.topPanelClosed = m_grid->isHidden();
    p.bottomPanelClosed = m_tree->isHidden();
    p.rightPanelClosed = m_playerPanel->isHidden();
    const QList<int> outer = m_outer->sizes();
    p.leftPanelWidth = p.leftPanelClosed ? 185 : outer.value(0, 185);
    if (!p.rightPanelClosed) p.rightPanelWidth = outer.value(2, p.rightPanelWidth);
    const QList<int> browser = m_browser->sizes();
    const int total = browser.value(0) + browser.value(1);
    p.bottomPanelPercent =
        p.bottomPanelClosed || total <= 0 ? 48 : browser.value(0) * 100 / total;
}

void MainWindow::setBrowserFolder(const QString& folder) {
    const QString target = folder.isEmpty() ? QDir::homePath() : folder;
    const QModelIndex index = m_folderModel->index(target);
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
    m_pathBox->setText(QDir::toNativeSeparators(target));
    m_files->setRootIndex(m_fileModel->setRootPath(target));
}

QString MainWindow::browserFolder() const {
    return m_fileModel->rootPath();
}

void MainWindow::setFileListEnabled(bool enabled) {
    m_files->setEnabled(enabled);
}

void MainWindow::restorePlacement() {
    const std::string section = keys::placementSection("Form1");
    const IniFile& ini = m_services.settings.file();
    const BoolKey saved{section, "Saved", false};
    if (!m_services.settings.get(saved)) return;
    const QRect current = normalGeometry();
    auto intKey = [&](const char* name, int fallback) {
        return m_services.settings.get(IntKey{section, name, fallback});
    };
    QRect r(QPoint(intKey("Left", current.left()), intKey("Top", current.top())),
            QPoint(intKey("Right", current.right()), intKey("Bottom", current.bottom())));
    if (QGuiApplication::screenAt(r.topLeft()) == nullptr) r.moveTopLeft(QPoint(0, 0));
    if (r.width() > 50 && r.height() > 50) setGeometry(r);
    if (ini.read(section, "Maximized") && m_services.settings.get(BoolKey{section, "Maximized", false})) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void MainWindow::savePlacement() {
    const std::string section = keys::placementSection("Form1");
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    Settings& st = m_services.settings;
    bool ok = st.set(BoolKey{section, "Saved", true}, true);
    ok = st.set(IntKey{section, "Left", 0}, r.left()) && ok;
    ok = st.set(IntKey{section, "Top", 0}, r.top()) && ok;
    ok = st.set(IntKey{section, "Right", 0}, r.right()) && ok;
    ok = st.set(IntKey{section, "Bottom", 0}, r.bottom()) && ok;
    ok = st.set(BoolKey{section, "Maximized", false}, isMaximized()) && ok;
    if (!ok && m_services.messages != nullptr) {
        m_services.messages->error(QString::fromStdString(st.lastError()));
    }
}

void MainWindow::saveGridColumns() {
    for (int c = 0; c < keys::kGridColumns; ++c) {
        m_services.settings.set(keys::gridColumn(c), m_grid->columnWidth(c));
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        restorePlacement();
        emit firstShown();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeQuery && !m_closeQuery()) {
        event->ignore();
        return;
    }
    savePlacement();
    m_tray->hide();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && m_tray != nullptr) updateTrayToolTip();
}

}  // namespace vx
