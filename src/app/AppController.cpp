#include "app/AppController.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>

#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/PlayerPanel.h"
#include "app/ReplayBrowser.h"
#include "app/ReplayView.h"
#include "autosave/AutoSaveEngine.h"
#include "autosave/ReplayNameGenerator.h"
#include "autosave/ui/AutoSaveWindow.h"
#include "autosave/ui/QtEngineSounds.h"
#include "association/AssociationService.h"
#include "association/DesktopIntegration.h"
#include "association/GameLaunch.h"
#include "association/ProgramCommand.h"
#include "autosave/ui/QtEngineTimers.h"
#include "app/InfoPanel.h"
#include "options/ui/OptionsWindow.h"
#include "platform/qt/GlobalHotKeys.h"
#include "plugins/EnginePluginBridge.h"
#include "plugins/HotKeyMessage.h"
#include "plugins/PluginHost.h"
#include "plugins/ui/QtPluginPages.h"
#include "search/ui/FindWindow.h"
#include "core/TextFile.h"
#include "platform/FileMove.h"
#include "platform/SamePath.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayDispatcher.h"
#include "databases/DatabaseWriterLock.h"
#include "databases/ui/DatabaseController.h"
#include "databases/ui/DatabaseWindow.h"
#include "databases/ui/WebUpdateWindow.h"
#include "uikit/WebPageWindow.h"
#include "updater/InstallLocation.h"
#include "updater/ui/SiteController.h"
#include "platform/qt/HttpClient.h"
#include "databases/ui/QtDatabaseUi.h"
#include "platform/qt/SoundPlayer.h"
#include "replays/ReplayFolderDiscovery.h"
#include "settings/ProgramFiles.h"
#include "uikit/IconFactory.h"
#include "uikit/Job.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

namespace {

constexpr int kStartupDelayMs = 500;
// How soon the start-up looks again for a command-line writer to finish.
constexpr int kLockRetryMs = 250;

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

AppController::AppController(AppServices& services, MainWindow& window)
    : QObject(&window), m_services(services), m_window(window) {
    m_startupTimer = new QTimer(this);
    m_startupTimer->setObjectName(QStringLiteral("Timer1"));
    m_startupTimer->setSingleShot(true);
    m_startupTimer->setInterval(kStartupDelayMs);
    connect(m_startupTimer, &QTimer::timeout, this, &AppController::startupTimerFired);
    m_databaseUi = std::make_unique<QtDatabaseUi>(window, services.messages, services.trash);
    services.databases->setUi(m_databaseUi.get());
    m_databases = new DatabaseController(
        DatabaseControllerContext{*services.databases, services.games, services.prefs, services.replay, services.messages,
                                  &services.settings, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); }},
        window, window.databasesMenu());
    m_sounds = new platform::SoundPlayer(this);
    m_view = new ReplayView(services, window, m_sounds);
    createEngineWindow();
    createFindWindow();
    createOptionsWindow();
    createDatabaseWindow();
    createSiteController();
    m_commandTimer = new QTimer(this);
    m_commandTimer->setSingleShot(true);
    connect(m_commandTimer, &QTimer::timeout, this, &AppController::runCommands);
    connect(window.playerPanel(), &PlayerPanel::reloadClicked, this, [this] {
        m_databases->reloadCurrentGame(m_view->shownReplay().summary.Game);
        m_view->rowChanged(m_window.playerGrid()->currentRow());
    });
    connect(&window, &MainWindow::firstShown, this, &AppController::formShow);
    window.setCloseQuery([this] { return closeQuery(); });
    if (services.switches.debug) debugStep(QStringLiteral("entering debug mode"));
    debugStep(QStringLiteral("end of main window create procedure"));
}

AppController::~AppController() {
    if (m_engine) m_engine->setListener(nullptr);
    m_pluginBridge.reset();
    m_plugins.reset();
    m_pluginPages.reset();
    m_services.databases->setUi(nullptr);
    if (m_engineTimers != nullptr) m_engineTimers->setEngine(nullptr);
}

void AppController::createEngineWindow() {
    AppServices& s = m_services;
    auto today = [] { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")).toStdString(); };
    m_namer = std::make_unique<ReplayNameGenerator>(s.replay, s.prefs.naming, s.allowedClans, s.forbiddenClans);
    m_engineTimers = new QtEngineTimers(this);
    m_engineSounds = new QtEngineSounds(this);
    EngineHooks hooks;
    hooks.timers = m_engineTimers;
    hooks.sounds = m_engineSounds;
    hooks.today = today;
    m_engine = std::make_unique<AutoSaveEngine>(s.replay, s.prefs, s.settings, *m_namer, s.engineLog, hooks);
    m_engineTimers->setEngine(m_engine.get());

    EngineWindowHooks windowHooks;
    windowHooks.discoverFolder = [&s](int game) -> std::string {
        DiscoverReplayFolders(s.games, game, s.system.registry(), s.system.paths());
        return s.discoveredReplayFolder(game);
    };
    windowHooks.today = today;
    windowHooks.timeOfDay = [] { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString(); };
    m_engineWindow = new AutoSaveWindow(
        EngineWindowContext{*m_engine, *m_namer, *m_engineTimers, *m_engineSounds, s.replay, s.prefs,
                            s.allowedClans, s.forbiddenClans},
        *s.messages, std::move(windowHooks), &m_window);
    connect(m_engineWindow, &AutoSaveWindow::engineStateChanged, &m_window, &MainWindow::showEngineState);
    connect(m_engineWindow, &AutoSaveWindow::currentGameChanged, &m_window, &MainWindow::showEngineGame);
    connect(m_engineWindow, &AutoSaveWindow::engineEntryReset, this, [this] {
        m_window.trayEngineToggle()->setText(QStringLiteral("K.O.V.T. Disabled"));
        m_window.trayEngineToggle()->setIcon(icons::engineState(false));
    });
    if (QAction* kovt = m_window.tool(QStringLiteral("K.O.V.T."))) {
        kovt->setEnabled(true);
        connect(kovt, &QAction::triggered, m_engineWindow, &AutoSaveWindow::showFromMain);
    }
    m_window.trayEngineToggle()->setEnabled(true);
    m_window.trayEngineWindow()->setEnabled(true);
    connect(m_window.trayEngineToggle(), &QAction::triggered, m_engineWindow, &AutoSaveWindow::toggleFromMain);
    connect(m_window.trayEngineWindow(), &QAction::triggered, m_engineWindow, &AutoSaveWindow::showFromMain);
    connect(&m_window, &MainWindow::statusPanelClicked, this, [this](StatusPanel panel) {
        if (panel == StatusPanel::EngineGame) {
            m_engineWindow->showPage(AutoSaveWindow::CurrentGame);
            m_engineWindow->show();
            m_engineWindow->raise();
        }
        if (panel == StatusPanel::EngineState) m_engineWindow->toggleFromMain();
    });
    m_window.showEngineState(false);
}

void AppController::createFindWindow() {
    AppServices& s = m_services;
    m_findWindow = new FindWindow(
        FindWindowContext{s.games, s.settings, std::filesystem::path(s.programFolder) / files::kMaps, *s.messages,
                          s.trash},
        &m_window);
    m_findWindow->setWindowFlag(Qt::Window);
    if (QAction* find = m_window.tool(QStringLiteral("Find"))) {
        find->setEnabled(true);
        connect(find, &QAction::triggered, this, &AppController::openFind);
    }
    for (QAction* a : m_window.trayMenu()->actions()) {
        if (a->text() == QStringLiteral("Find...")) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, &AppController::openFind);
        }
    }
    // A card's replay in the main window: its folder in the tree, the file
    // selected, and the window in front a moment later.
    connect(m_findWindow, &FindWindow::showReplayRequested, this, [this](const QString& file) {
        const QFileInfo info(file);
        m_window.setBrowserFolder(info.absolutePath());
        m_window.browser()->selectPath(file);
        QTimer::singleShot(100, &m_window, [this] {
            m_window.showNormal();
            m_window.raise();
            m_window.activateWindow();
        });
    });
}

void AppController::createOptionsWindow() {
    AppServices& s = m_services;
    m_optionsWindow = new OptionsWindow(
        OptionsWindowContext{s.prefs, s.settings, s.games, *s.messages, m_sounds, [this] { return writeAssociation(); },
                             [this] { return clearAssociation(); },
                             [this](bool on) { m_window.setIdleTimerEnabled(on); }},
        &m_window);
    m_optionsWindow->setWindowFlag(Qt::Tool);
    if (QAction* options = m_window.tool(QStringLiteral("Options"))) {
        options->setEnabled(true);
        connect(options, &QAction::triggered, this, [this] { openOptions(OptionsWindow::Sounds); });
    }
    connect(m_engineWindow, &AutoSaveWindow::configureSoundRequested, this,
            [this] { openOptions(OptionsWindow::Sounds); });
}

void AppController::createDatabaseWindow() {
    AppServices& s = m_services;
    m_databaseWindow = new DatabaseWindow(
        DatabaseWindowContext{*s.databases, s.settings, s.messages,
                              [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); },
                              [] { QApplication::beep(); }, [this] { return m_databases->busy(); },
                              [this](const QString& url, const QString& caption) {
                                  auto* whois = new WebPageWindow(
                                      caption, [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); },
                                      &m_window);
                                  whois->load(url);
                                  whois->show();
                                  whois->raise();
                              }},
        &m_window);
    if (QAction* tool = m_window.tool(QStringLiteral("Databases"))) {
        connect(tool, &QAction::triggered, this, [this] { openDatabaseWindow(m_services.prefs.curGame); });
    }
    for (QAction* a : m_window.trayMenu()->actions()) {
        if (a->text() != QLatin1String("UID Database ")) continue;
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] { openDatabaseWindow(m_services.prefs.curGame); });
    }
    connect(this, &AppController::databasesLoaded, m_databaseWindow, &DatabaseWindow::reloadAll);
    connect(m_databases, &DatabaseController::tablesBusy, m_databaseWindow, &DatabaseWindow::setTablesBusy);

    auto* client = new platform::HttpClient(this);
    m_webUpdateWindow = new WebUpdateWindow(
        WebUpdateContext{*s.databases, s.settings, s.messages, [] { QApplication::beep(); },
                         [this] { return m_databases->busy(); }},
        client, &m_window);
    for (QAction* a : m_window.databasesMenu()->actions()) {
        if (a->objectName() != QLatin1String("DbUpdateWeb")) continue;
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] {
            m_webUpdateWindow->show();
            m_webUpdateWindow->raise();
        });
    }
    connect(m_webUpdateWindow, &WebUpdateWindow::finished, m_databaseWindow, &DatabaseWindow::reloadAll);
    connect(m_view, &ReplayView::locateName, this, [this](const QString& name, int type, const QString& uid) {
        m_databaseWindow->reloadAll();
        m_databaseWindow->updateEnabledPages();
        m_databaseWindow->locateName(m_view->shownReplay().summary.Game, type, name, uid);
    });
    connect(m_view, &ReplayView::whoisRequested, m_databaseWindow, &DatabaseWindow::whoisLookup);
    connect(m_view, &ReplayView::customWhoisRequested, m_databaseWindow, &DatabaseWindow::customWhois);
}

void AppController::createSiteController() {
    AppServices& s = m_services;
    m_site = new SiteController(
        SiteControllerContext{s.settings, s.prefs, s.system.registry(), *s.messages, s.programFolder, s.version, &m_window,
                              [this](const QString& text) { m_window.setMessagePanel(text); },
                              [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); },
                              [](const QString& program, const QStringList& arguments) {
                                  return QProcess::startDetached(program, arguments);
                              },
                              qs(s.layout.program("vantrix-update").string()), qs(s.layout.helpFile().string())},
        this);
    if (QAction* update = m_window.tool(QStringLiteral("Update"))) {
        update->setEnabled(true);
        connect(update, &QAction::triggered, m_site, &SiteController::startUpdater);
    }
    if (QAction* help = m_window.tool(QStringLiteral("Help"))) {
        auto* menu = new QMenu(&m_window);
        menu->setObjectName(QStringLiteral("HelpMenu"));
        m_site->fillHelpMenu(menu);
        help->setEnabled(true);
        help->setMenu(menu);
        connect(help, &QAction::triggered, menu, [menu] { menu->defaultAction()->trigger(); });
        if (auto* button = qobject_cast<QToolButton*>(m_window.toolBar()->widgetForAction(help))) {
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    if (auto* links = m_window.infoPanel()->findChild<QGroupBox*>(QStringLiteral("GroupLinks"))) m_site->fillLinks(links);
}

void AppController::openDatabaseWindow(int game) {
    m_databaseWindow->reloadAll();
    m_databaseWindow->updateEnabledPages();
    m_databaseWindow->showGame(game);
    m_databaseWindow->show();
    m_databaseWindow->raise();
}

void AppController::openOptions(int page) {
    m_optionsWindow->loadFromSettings();
    m_optionsWindow->showPage(page);
    m_optionsWindow->show();
    m_optionsWindow->raise();
}

AssociationRequest AppController::associationRequest(bool fast) const {
    const AppServices& s = m_services;
    AssociationRequest request;
    request.programPath = s.layout.program("vantrix").string();
    request.tipProgram = s.layout.program("hoverly-tip").string();
    request.programFolder = s.programFolder;
    request.defaultProgramFolder = s.defaultProgramFolder;
    request.defOp = s.prefs.defOp;
    request.fast = fast;
    request.startMinimizedInAutorename = s.prefs.startMinimizedInAutorename;
    return request;
}

AssociationResult AppController::writeAssociation() {
    AppServices& s = m_services;
    const AssociationService service(s.games, s.system.registry(), DesktopIntegration::PlacesFrom(s.env));
    const AssociationResult result =
        service.write(associationRequest(m_optionsWindow == nullptr || m_optionsWindow->fastStartup()));
    if (result.ok) s.settings.set(keys::AssociatedWithRepFiles, true);
    return result;
}

AssociationResult AppController::clearAssociation() {
    AppServices& s = m_services;
    const AssociationService service(s.games, s.system.registry(), DesktopIntegration::PlacesFrom(s.env));
    return service.clear(associationRequest(true));
}

void AppController::openFind() {
    m_findWindow->openFrom(m_window.browserFolder());
}

namespace {
constexpr std::size_t kMaxPendingCommands = 32;
// With a game starting, the databases load a while later.
constexpr int kLaunchStartupDelayMs = 9000;
constexpr int kCommandRetryMs = 200;
}  // namespace

std::string AppController::takeCommand(const std::string& text, bool whole) {
    ProgramCommand command = ProgramCommand::Parse(text, whole);
    if (command.kind == ProgramCommand::Kind::None) return "ignored " + command.ignoredBecause;
    // The updater closes only the program whose files it is about to replace.
    if (command.kind == ProgramCommand::Kind::Close &&
        (command.argument.empty() || !platform::SamePath(command.argument, m_services.programFolder))) {
        return "ignored Close names another program folder";
    }
    if (command.kind != ProgramCommand::Kind::Kovt && command.kind != ProgramCommand::Kind::Close) {
        const std::string refused = CheckCommandFile(command.argument);
        if (!refused.empty()) return "error " + refused;
    }
    if (m_commands.size() >= kMaxPendingCommands) return "error too many commands waiting";
    m_commands.push_back(std::move(command));
    m_commandTimer->start(0);
    return "accepted";
}

void AppController::runCommands() {
    // Commands wait for the start-up, and never run inside another command,
    // a modal question or the database load's wait loop.
    const bool busy = !m_startupDone || m_inCommand || QApplication::activeModalWidget() != nullptr ||
                      m_databases->busy() || !m_findWindow->idle();
    if (m_commands.empty()) return;
    if (busy) {
        m_commandTimer->start(kCommandRetryMs);
        return;
    }
    const ProgramCommand command = std::move(m_commands.front());
    m_commands.pop_front();
    m_inCommand = true;
    switch (command.kind) {
        case ProgramCommand::Kind::Locate:
            locate(command.argument);
            break;
        case ProgramCommand::Kind::AutoRename:
            autoRename(command.argument);
            break;
        case ProgramCommand::Kind::CopyAndLaunch:
            copyAndLaunch(command.argument);
            break;
        case ProgramCommand::Kind::Kovt:
            switchEngineToShownGame();
            break;
        case ProgramCommand::Kind::Close:
            QTimer::singleShot(0, &m_window, &QWidget::close);
            break;
        case ProgramCommand::Kind::None:
            break;
    }
    m_inCommand = false;
    if (!m_commands.empty()) m_commandTimer->start(0);
}

void AppController::locate(const std::string& file) {
    if (m_window.isMinimized()) m_window.showNormal();
    const QFileInfo info(qs(file));
    m_window.setBrowserFolder(info.absolutePath());
    m_window.browser()->selectPath(info.absoluteFilePath());
    if (!m_window.browser()->selectedPaths().contains(info.absoluteFilePath()) && info.exists()) {
        ReadReplay(m_services.replay, file, true, kBuildGameType);
    }
    m_window.browser()->setFocus();
}

void AppController::autoRename(const std::string& file) {
    AppServices& s = m_services;
    const std::string name = m_namer->shortenedName(file);
    // No name (not a replay, or names are not made): the file keeps its name.
    if (name.empty()) {
        if (s.messages != nullptr) s.messages->error(QStringLiteral("Can't rename file!"));
        return;
    }
    const int game = m_namer->working().Game < kGameCount ? m_namer->working().Game : 0;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    const std::string extension = s.games[game].Extension;
    std::filesystem::path target = folder / (name + extension);
    std::error_code ec;
    for (int n = 0; std::filesystem::exists(target, ec); ++n) {
        target = folder / (name + " {" + std::to_string(n) + "}" + extension);
    }
    if (!m_engine->renameWithStatistics(file, target.string())) {
        if (s.messages != nullptr) s.messages->error(QStringLiteral("Can't rename file!"));
        if (std::filesystem::exists(file, ec)) ReadReplay(s.replay, file, true, kBuildGameType);
        return;
    }
    m_window.setBrowserFolder(qs(folder.string()));
    m_window.browser()->selectPath(qs(target.string()));
    m_window.browser()->setFocus();
}

void AppController::copyAndLaunch(const std::string& file) {
    AppServices& s = m_services;
    m_window.hideWaitPanel();
    const bool loaded = s.databases->loaded();
    if (!loaded && !s.switches.noDatabases) m_window.setFileListEnabled(false);
    const ReplayRead read = ReadReplay(s.replay, file, false, kNoDatabaseUpdate | kSkipHeaderDetails);
    const int game = read.summary.Game < kGameCount ? read.summary.Game : 0;
    auto refuse = [&] {
        if (!s.databases->loaded()) {
            m_startupTimer->stop();
            startupTimerFired();
        }
        m_window.setFileListEnabled(true);
        m_engineWindow->showFromMain();
    };
    if (!read.valid()) {
        m_window.showStatusMessage(QStringLiteral("Invaild Replay file!"));
        refuse();
        return;
    }

    // Into the game's replay folder: never over a file of the same name without
    // asking, and not at all when the replay lies there already.
    const std::string folder = s.prefs.repPath[static_cast<std::size_t>(game)];
    if (folder.empty()) {
        s.messages->information(QStringLiteral(
            "Replays Base Folder is EMPTY for that game\r\n(You can select it through KOVT => Current Game, select "
            "your Game;\r\nOptions => Global => Path To Current Replays Folder....)"));
        refuse();
        return;
    }
    const std::filesystem::path source(file);
    if (!platform::SamePath(source.parent_path(), folder)) {
        const std::filesystem::path target = std::filesystem::path(folder) / source.filename();
        std::string failed = platform::CopyFileNoReplace(source, target);
        if (failed == "exists") {
            const auto answer = s.messages->askYesNoCancel(
                QStringLiteral("The file \"%1\" already exists. Replace it?").arg(qs(target.string())), true);
            failed.clear();
            if (answer == UserMessages::Answer::Yes) {
                std::error_code ec;
                std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
                if (ec) failed = ec.message();
            } else if (answer == UserMessages::Answer::Cancel) {
                failed = "cancelled";
            }
        }
        if (!failed.empty()) {
            if (failed != "cancelled") {
                s.messages->error(QStringLiteral("Can't copy the replay into %1: %2").arg(qs(folder), qs(failed)));
            }
            refuse();
            return;
        }
    }

    const std::string& install = s.games[game].InstallPath;
    const std::filesystem::path exe =
        install.empty() ? std::filesystem::path() : s.system.paths().nativePath(s.system.paths().expandEnvironment(install));
    std::error_code ec;
    if (exe.empty() || !std::filesystem::is_regular_file(exe, ec)) {
        s.messages->warning(QStringLiteral("Sorry, program cannot find path to this game executable file.\r\n"
                                           "Please report this problem to the makers of Vantrix."));
        m_window.setFileListEnabled(true);
        return;
    }
    m_window.raise();
    m_window.activateWindow();
    const auto answer = s.messages->askYesNoCancel(
        QStringLiteral("Launching %1... Continue?").arg(qs(s.games[game].Code)), false);
    if (answer == UserMessages::Answer::Yes) {
        launchGame(GameLaunch::Build(exe.string(), s.prefs.defOp, s.prefs.cmdLineParams, file,
                                     s.env));
        if (!s.databases->loaded()) m_startupTimer->start(kLaunchStartupDelayMs);
        return;
    }
    if (answer == UserMessages::Answer::Cancel && !s.databases->loaded()) {
        m_window.close();
        return;
    }
    if (!s.databases->loaded()) {
        m_startupTimer->stop();
        startupTimerFired();
    }
    m_window.setFileListEnabled(true);
}

void AppController::launchGame(const GameLaunch& launch) {
    // One game is watched at a time; its end switches the engine off.
    if (m_game != nullptr) return;
    m_game = new QProcess(this);
    m_game->setProgram(qs(launch.program));
    QStringList args;
    for (const std::string& a : launch.arguments) args << qs(a);
    m_game->setArguments(args);
    m_game->setWorkingDirectory(qs(launch.workingFolder));
    m_game->setStandardOutputFile(QProcess::nullDevice());
    m_game->setStandardErrorFile(QProcess::nullDevice());
    if (launch.winePrefix) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WINEPREFIX"), qs(*launch.winePrefix));
        m_game->setProcessEnvironment(env);
    }
    connect(m_game, &QProcess::finished, this, [this] {
        if (m_engine->isOn()) m_engineWindow->toggleEngine();
        m_game->deleteLater();
        m_game = nullptr;
    });
    connect(m_game, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        m_services.messages->error(QStringLiteral("The game could not be started: %1 (is Wine installed?)")
                                       .arg(m_game->errorString()));
        m_game->deleteLater();
        m_game = nullptr;
    });
    m_game->start();
}

void AppController::switchEngineToShownGame() {
    const int game = m_view->shownReplay().summary.Game < kGameCount ? m_view->shownReplay().summary.Game : 0;
    if (m_engine->currentGame() != game) {
        m_engineWindow->changeCurrentGame(game);
        m_window.showStatusMessage(QStringLiteral("Switching to ") + qs(m_services.games[game].Code) +
                                   QStringLiteral(" game"));
    }
    if (!m_engine->isOn()) m_engineWindow->toggleEngine();
}

void AppController::debugStep(const QString& text) {
    if (m_services.switches.debug && m_services.messages != nullptr) {
        m_services.messages->information(text);
    }
}

void AppController::showWait(const QString& caption) {
    debugStep(QStringLiteral("displaying status panel"));
    m_window.showWaitPanel(caption);
}

void AppController::formShow() {
    // What the start-up changes in the settings reaches the file in one
    // write, once it is over.
    m_services.settings.holdFlushes(true);
    showWait(QStringLiteral("Loading ") + QStringLiteral("settings..."));
    debugStep(QStringLiteral("begin of main window show procedure"));
    const std::string stored = m_services.settings.get(keys::IniVersion);
    m_services.state.newVersionStart = stored != m_services.version;
    loadSettings();
    // Where this installation is and which version it runs, for the updater.
    RecordInstallation(m_services.system.registry(), m_services.programFolder, m_services.version);
    if (m_services.state.newVersionStart) firstRunWork();
    // The replay types are written when they never were, and on a new version.
    if (!m_services.settings.get(keys::AssociatedWithRepFiles) || m_services.state.newVersionStart) {
        writeAssociation();
    }
    // The engine window shows the settings (and the folder first-run work found).
    m_engineWindow->loadFromSettings();
    m_window.showEngineGame(m_services.prefs.curGame);
    debugStep(QStringLiteral("user settings loaded"));

    if (const auto log = ReadTextLines(m_services.file(files::kLog))) m_services.engineLog = *log;
    m_engineWindow->setLogLines(m_services.engineLog);
    m_services.savedCounter = m_services.settings.get(keys::Saved);
    m_engineWindow->setCounter(m_services.savedCounter);
    m_window.setBrowserFolder(qs(m_services.prefs.lastDir));

    debugStep(QStringLiteral("loading plugins dll..."));
    loadPlugins();
    if (!m_services.switches.noDatabases) {
        debugStep(QStringLiteral("using quickstart"));
        m_startupTimer->start();
        m_window.hideWaitPanel();
    }
    m_engineWindow->registerHotKeys();
    m_engineWindow->showPage(AutoSaveWindow::Global);
    // Each "/KOVT" asks for the engine to be on (a second one does not switch it off again).
    for (int i = 0; i < m_services.switches.kovt; ++i) {
        if (!m_engineWindow->engine().isOn()) m_engineWindow->toggleEngine();
    }
    m_window.hideWaitPanel();
    // Without databases the start-up ends here.
    if (m_services.switches.noDatabases) m_services.settings.holdFlushes(false);
    debugStep(QStringLiteral("end of main window show procedure"));
}

void AppController::loadSettings() {
    AppServices& s = m_services;
    s.state.settingsLoaded = false;
    debugStep(QStringLiteral("loading settings"));
    s.prefs = LoadProgramSettings(s.settings, s.games);
    debugStep(QStringLiteral("path loaded"));
    m_window.applyLayout();
    debugStep(QStringLiteral("step1 - passed"));
    debugStep(QStringLiteral("step2 - passed"));
    debugStep(QStringLiteral("step3 - passed"));
    debugStep(QStringLiteral("step4 - passed"));
    debugStep(QStringLiteral("step5 - passed"));
    debugStep(QStringLiteral("step6 - passed"));
    for (const auto& [name, list] : {std::pair{files::kAllowedClans, &s.allowedClans},
                                     std::pair{files::kForbiddenClans, &s.forbiddenClans}}) {
        if (const auto lines = ReadTextLines(s.file(name))) *list = *lines;
    }
    m_window.setIdleTimerEnabled(s.prefs.idleTimerEnabled);
    m_findWindow->setGame(s.prefs.curGame);
    debugStep(QStringLiteral("step7 - passed"));
    s.state.settingsLoaded = true;
    m_window.updateTrayToolTip();
}

void AppController::firstRunWork() {
    AppServices& s = m_services;
    const std::string batch = s.file(files::kAdditionalCmd);
    if (fileExists(batch)) {
        // A Windows batch file runs through Wine's command interpreter.
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty() ||
            !QProcess::startDetached(wine, {QStringLiteral("cmd"), QStringLiteral("/c"), qs(batch)},
                                     qs(s.programFolder))) {
            m_window.showStatusMessage(QStringLiteral("AdditionalCmd.bat needs Wine to run"));
        }
    }
    DiscoverReplayFolders(s.games, kAllGames, s.system.registry(), s.system.paths());
    for (int i = 0; i < kGameCount; ++i) {
        std::string& folder = s.prefs.repPath[static_cast<std::size_t>(i)];
        if (!folder.empty()) continue;
        const std::string local = s.discoveredReplayFolder(i);
        if (!local.empty()) {
            folder = local;
        } else if (s.games[i].has(kKeepsPlayerDatabases)) {
            s.prefs.databaseInUse[static_cast<std::size_t>(i)] = false;
        }
    }
}

void AppController::startupTimerFired() {
    m_startupTimer->stop();
    AppServices& s = m_services;
    // The databases are this program's to write until it ends: nobody else
    // writes them meanwhile, and what it saves at the end is not based on
    // files another writer has changed since.
    if (!m_databaseLock) {
        DatabaseWriterLock::Outcome taken = DatabaseWriterLock::take(
            std::filesystem::path(s.programFolder), DatabaseWriterLock::Writer::Program, 0);
        if (taken.heldByCommandLine) {
            // A command-line writer is at work: its command ends soon.
            m_startupTimer->start(kLockRetryMs);
            return;
        }
        if (!taken.lock) {
            // Another copy of the program has them (or the folder cannot be
            // locked): this one leaves them alone.
            s.databases->setDatabasesOff(true);
            if (s.messages != nullptr) {
                s.messages->warning(qs(taken.message) +
                                    QStringLiteral("\r\nThe player databases stay off in this window."));
            }
        }
        m_databaseLock = std::move(taken.lock);
    }
    s.databases->setNewVersionStart(s.state.newVersionStart);
    // The tables load in a job; the window stays in use meanwhile.
    m_databases->loadAll([this] {
        m_window.setMessagePanel(QString());
        m_window.setLoadingGameIcon(-1);
        m_window.setFileListEnabled(true);
        emit databasesLoaded();
        m_databases->offerShippedDatabases();
        m_startupDone = true;
        if (!m_commands.empty()) m_commandTimer->start(0);
        m_site->periodicCheck();
        m_services.settings.holdFlushes(false);
    });
}

void AppController::loadPlugins() {
    if (m_plugins) return;
    AppServices& s = m_services;
    const std::uintptr_t mainWindow =
        QGuiApplication::platformName() == QLatin1String("xcb") ? static_cast<std::uintptr_t>(m_window.winId()) : 0;
    m_pluginPages = std::make_unique<QtPluginPages>(m_optionsWindow->pageControl(), *s.messages,
                                                    &m_engineWindow->hotKeys(), mainWindow);
    m_plugins = std::make_unique<PluginHost>(std::filesystem::path(s.file(files::kPlugins)), *m_pluginPages);
    m_plugins->load(s.switches.noPlugins);
    QStringList states;
    for (const PluginSlotReport& r : m_plugins->report()) {
        QString line = qs(r.file) + QStringLiteral(": ") + qs(std::string(PluginStateWord(r.state)));
        if (!r.error.empty()) line += QStringLiteral(" (") + qs(r.error) + QStringLiteral(")");
        states << line;
    }
    m_optionsWindow->setPluginStates(states);
    m_pluginBridge = std::make_unique<EnginePluginBridge>(*m_plugins);
    m_engine->setListener(m_pluginBridge.get());
    // Hot keys that are not the engine's own go to the plug-in that holds them.
    connect(&m_engineWindow->hotKeys(), &platform::GlobalHotKeys::activated, this, [this, mainWindow](int id) {
        if (id == AutoSaveWindow::kToggleHotKey || id == AutoSaveWindow::kConfirmHotKey || !m_plugins) return;
        const int word = m_pluginPages->wordOf(id);
        if (word == 0) return;
        m_plugins->hotKey(
            HotKeyMessageOf(id, word, static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()), mainWindow));
    });
}

void AppController::unloadPlugins() {
    if (!m_plugins) return;
    m_plugins->unload(reinterpret_cast<std::uintptr_t>(m_optionsWindow), reinterpret_cast<std::uintptr_t>(this));
}

bool AppController::closeQuery() {
    AppServices& s = m_services;
    // A plug-in call is still running (its waits keep the program going):
    // it is told to finish, and the window closes once it has returned.
    if (m_plugins && m_plugins->busy()) {
        m_plugins->setUnloadedCallback([this] { QTimer::singleShot(0, &m_window, &QWidget::close); });
        unloadPlugins();
        return false;
    }
    const bool refuse = !s.databases->loaded() && !s.switches.noDatabases;
    // Another job owns the tables: it is asked to stop, and the window
    // closes once it has (the tables are saved whole, never under a job).
    if (!refuse && m_databases->busy()) {
        m_databases->cancel();
        connect(&m_databases->job(), &Job::finished, &m_window, [this] { m_window.close(); },
                Qt::SingleShotConnection);
        return false;
    }

    if (s.state.newVersionStart) {
        for (int i = 0; i < kGameCount; ++i) {
            if (s.games[i].has(kKeepsPlayerDatabases) &&
                s.prefs.repPath[static_cast<std::size_t>(i)].empty()) {
                s.prefs.databaseInUse[static_cast<std::size_t>(i)] = false;
            }
        }
    }
    s.databases->setNewVersionStart(s.state.newVersionStart);
    s.databases->saveAll();
    m_window.storeLayout();
    m_window.savePlacement();
    m_window.saveGridColumns();
    s.prefs.lastDir = m_window.browserFolder().toStdString();
    s.prefs.lastViewedGame = m_view->shownReplay().summary.Game;
    bool written = SaveProgramSettings(s.settings, s.games, s.prefs, s.version);
    written = WriteTextLines(s.file(files::kAllowedClans), s.allowedClans) && written;
    written = WriteTextLines(s.file(files::kForbiddenClans), s.forbiddenClans) && written;
    written = WriteTextLines(s.file(files::kLog), s.engineLog) && written;
    // Everything the shutdown changed reaches Options.ini in one write.
    written = s.settings.flush() && written;
    if (!written && s.messages != nullptr) {
        s.messages->error(QStringLiteral("Settings could not be saved in ") + qs(s.programFolder) +
                          QStringLiteral(": ") + qs(s.settings.lastError()));
    }
    m_engineWindow->releaseHotKeys();
    m_engineWindow->timers().stopConfirmation();
    std::error_code ec;
    std::filesystem::remove(s.file(files::kAdditionalCmd), ec);
    if (!refuse) unloadPlugins();
    return !refuse;
}

}  // namespace vx
