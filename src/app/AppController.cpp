#include "app/AppController.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include <filesystem>

#include "app/AppServices.h"
#include "app/ClosingWindow.h"
#include "app/EngineParts.h"
#include "app/MapImportController.h"
#include "app/MainWindow.h"
#include "app/PlayerPanel.h"
#include "app/PluginController.h"
#include "app/ReplayCommands.h"
#include "app/ReplayView.h"
#include "app/ToolWindows.h"
#include "autosave/AutoSaveEngine.h"
#include "autosave/ui/AutoSaveWindow.h"
#include "autosave/ui/QtEngineTimers.h"
#include "core/TextFile.h"
#include "databases/DatabaseWriterLock.h"
#include "databases/ui/DatabaseController.h"
#include "databases/ui/DatabaseWindow.h"
#include "databases/ui/QtDatabaseUi.h"
#include "options/ui/OptionsWindow.h"
#include "platform/FileLock.h"
#include "platform/qt/SoundPlayer.h"
#include "replays/ReplayFolderDiscovery.h"
#include "search/ui/FindWindow.h"
#include "settings/ProgramFiles.h"
#include "settings/StartRules.h"
#include "uikit/Job.h"
#include "uikit/JobTracker.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "updater/InstallLocation.h"
#include "updater/ui/SiteController.h"

namespace vx {

namespace {

// The databases are loaded (off the GUI thread) as soon as the window is up.
constexpr int kStartupDelayMs = 0;
// How long the close waits for a plug-in's call to return.
constexpr int kPluginCloseBoundMs = 10000;
// How soon the start-up looks again for a command-line writer to finish.
constexpr int kLockRetryMs = 250;

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

AppController::AppController(AppServices& services, MainWindow& window)
    : QObject(&window), m_services(services), m_window(window), m_association(services, this) {
    m_startupTimer = new QTimer(this);
    m_startupTimer->setObjectName(QStringLiteral("Timer1"));
    m_startupTimer->setSingleShot(true);
    m_startupTimer->setInterval(kStartupDelayMs);
    connect(m_startupTimer, &QTimer::timeout, this, &AppController::startupTimerFired);
    m_databaseUi = std::make_unique<QtDatabaseUi>(window, services.messages, services.trash);
    services.databases->setUi(m_databaseUi.get());
    const MainWindowActions& a = window.actions();
    m_databases = new DatabaseController(
        DatabaseControllerContext{*services.databases, services.games, services.prefs, services.replay, services.messages,
                                  &services.settings, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); },
                                  services.jobs.get()},
        window, DatabaseMenuActions{a.dbUpdateFromFile, a.dbUpdateFromFolder, a.dbOptimize, a.dbShare});
    m_maps = new MapImportController(services, window);
    connect(a.importMapPreviews, &QAction::triggered, m_maps, [this] {
        if (!m_maps->run()) m_window.showStatusMessage(QStringLiteral("Busy: try again when the current work ends"));
    });
    m_sounds = new platform::SoundPlayer(this);
    m_view = new ReplayView(services, window, m_sounds);
    // Imported previews show at once on the replay on screen.
    connect(m_maps, &MapImportController::finished, m_view, &ReplayView::mapPreviewsChanged);
    m_engine = new EngineParts(services, window);
    m_tools = new ToolWindows(services, window,
                              ToolWindowParts{*m_databases, *m_view, *m_engine, *m_sounds,
                                              [this](auto done) { writeAssociation(std::move(done)); },
                                              [this](auto done) { m_association.clear(std::move(done)); }});
    connect(this, &AppController::databasesLoaded, &m_tools->database(), &DatabaseWindow::reloadAll);
    // The shown player's lists may have changed: the player panel looks again.
    connect(m_databases, &DatabaseController::tablesChanged, this,
            [this] { m_view->rowChanged(m_window.playerGrid()->currentIndex().row()); });
    m_plugins = new PluginController(services, window, m_tools->options(), *m_engine);
    m_commands = new ReplayCommands(
        services, window, *m_view, *m_engine,
        CommandStartup{[this] { return m_startupDone; },
                       [this] {
                           m_startupTimer->stop();
                           startupTimerFired();
                       },
                       [this](int ms) { m_startupTimer->start(ms); },
                       [this] { return m_databases->busy() || !m_tools->find().idle(); }});
    connect(window.playerPanel(), &PlayerPanel::reloadClicked, this, [this] {
        m_databases->reloadCurrentGame(m_view->shownReplay().summary.Game);
        m_view->rowChanged(m_window.playerGrid()->currentIndex().row());
    });
    connect(&window, &MainWindow::firstShown, this, &AppController::formShow);
    window.setCloseQuery([this] { return closeQuery(); });
    if (services.switches.debug) debugStep(QStringLiteral("entering debug mode"));
    debugStep(QStringLiteral("end of main window create procedure"));
}

AppController::~AppController() {
    // What holds the engine goes before it.
    delete m_commands;
    delete m_plugins;
    delete m_engine;
    m_services.databases->setUi(nullptr);
}

void AppController::writeAssociation(std::function<void(const AssociationResult&)> done) {
    m_association.write(m_tools == nullptr || m_tools->options().fastStartup(), std::move(done));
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
    // The replay types are written when they never were, on a new version,
    // and when our desktop entries run a program that is no longer there.
    if (!m_services.settings.get(keys::AssociatedWithRepFiles) || m_services.state.newVersionStart ||
        m_association.desktopStale()) {
        writeAssociation();
    }
    // The engine window shows the settings (and the folder first-run work found).
    m_engine->window().loadFromSettings();
    m_window.showEngineGame(m_services.prefs->curGame);
    debugStep(QStringLiteral("user settings loaded"));

    if (const auto log = ReadTextLines(m_services.file(files::kLog))) m_services.engineLog = *log;
    m_engine->window().setLogLines(m_services.engineLog);
    m_services.savedCounter = m_services.settings.get(keys::Saved);
    m_engine->window().setCounter(m_services.savedCounter);
    m_window.setBrowserFolder(qs(startFolder()));

    debugStep(QStringLiteral("loading plugins dll..."));
    m_plugins->load();
    if (!m_services.switches.noDatabases) {
        debugStep(QStringLiteral("using quickstart"));
        m_startupTimer->start();
        m_window.hideWaitPanel();
    }
    m_engine->window().registerHotKeys();
    m_engine->window().showPage(AutoSaveWindow::Global);
    // Each "/KOVT" asks for the engine to be on (a second one does not switch it off again).
    for (int i = 0; i < m_services.switches.kovt; ++i) {
        if (!m_engine->window().engine().isOn()) m_engine->window().toggleEngine();
    }
    m_window.hideWaitPanel();
    // Without databases the start-up ends here.
    if (m_services.switches.noDatabases) m_services.settings.holdFlushes(false);
    debugStep(QStringLiteral("end of main window show procedure"));
}

std::string AppController::startFolder() const {
    const AppServices& s = m_services;
    if (!s.prefs->lastDir.empty()) return s.prefs->lastDir;
    // A first start: the replay folder of a game found here, the current game's first.
    const int current = s.prefs->curGame;
    if (current >= 0 && current < kGameCount) {
        if (std::string folder = s.discoveredReplayFolder(current); !folder.empty()) return folder;
    }
    for (int g = 0; g < kGameCount; ++g) {
        if (std::string folder = s.discoveredReplayFolder(g); !folder.empty()) return folder;
    }
    return {};
}

void AppController::loadSettings() {
    AppServices& s = m_services;
    debugStep(QStringLiteral("loading settings"));
    s.prefs.reload();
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
    m_window.setIdleTimerEnabled(s.prefs->idleTimerEnabled);
    m_tools->find().setGame(s.prefs->curGame);
    debugStep(QStringLiteral("step7 - passed"));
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
    s.prefs.change([&s](ProgramSettings& p) {
        ApplyFirstRunFolders(p, s.games, [&s](int game) { return s.discoveredReplayFolder(game); });
    });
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
        m_commands->runSoon();
        m_tools->site().periodicCheck();
        m_services.settings.holdFlushes(false);
    });
}

// The close, in one order: running work, the plug-ins, the engine, the
// databases, the settings. A step that must wait for something (a job to
// stop, a plug-in's call to return) shows what in the closing window and
// returns false: the window's close comes back here once it is over.
bool AppController::closeQuery() {
    AppServices& s = m_services;
    // Before the databases are loaded the window does not close (the steps run).
    const bool refuse = !s.databases->loaded() && !s.switches.noDatabases;
    if (!refuse) {
        // 1. Every running job is asked to stop; the close goes on once none runs.
        if (!s.jobs->idle()) {
            waitForJobs();
            return false;
        }
        // 2. A plug-in call still running has its waits ended; the close goes
        // on once it has returned and the plug-ins are unloaded (or the bound passed).
        if (!m_pluginsGone) {
            unloadPlugins();
            if (!m_pluginsGone) return false;
        }
    }
    // 3. The engine lets go of its keys and its pending confirmation.
    m_engine->window().releaseHotKeys();
    m_engine->window().timers().stopConfirmation();
    // 4. The databases, under the rule of a new version's first run, are
    // saved as a database job; the close goes on once they are written.
    if (!refuse && !m_databasesSaved && s.databases->loaded()) {
        if (s.state.newVersionStart) {
            s.prefs.change([&](ProgramSettings& p) { ApplyNewVersionDatabaseRule(p, s.games); });
        }
        s.databases->setNewVersionStart(s.state.newVersionStart);
        m_databases->run({QStringLiteral("Saving the player databases..."), false,
                          [](PlayerDatabases& working, WorkControl&) { working.saveAll(); },
                          [this](bool) {
                              m_databasesSaved = true;
                              QTimer::singleShot(0, &m_window, &QWidget::close);
                          }});
        if (m_closing == nullptr) m_closing = new ClosingWindow(&m_window);
        m_closing->waitFor({QStringLiteral("Saving the player databases")});
        return false;
    }
    // 5. The settings and the program's own files, in one write.
    saveSettingsAndFiles();
    if (m_closing != nullptr) m_closing->hide();
    return !refuse;
}

void AppController::waitForJobs() {
    AppServices& s = m_services;
    if (m_closing == nullptr) m_closing = new ClosingWindow(&m_window);
    s.jobs->cancelAll();
    m_closing->waitFor(s.jobs->runningNames());
    if (m_waitingForJobs) return;
    m_waitingForJobs = true;
    connect(s.jobs.get(), &JobTracker::runningChanged, m_closing,
            [this] { m_closing->waitFor(m_services.jobs->runningNames()); });
    connect(s.jobs.get(), &JobTracker::allFinished, &m_window, [this] {
        m_waitingForJobs = false;
        QTimer::singleShot(0, &m_window, &QWidget::close);
    }, Qt::SingleShotConnection);
}

void AppController::unloadPlugins() {
    m_plugins->unload([this] {
        const bool waited = m_pluginWaitStarted;
        m_pluginsGone = true;
        if (waited) QTimer::singleShot(0, &m_window, &QWidget::close);
    });
    if (m_pluginsGone || m_pluginWaitStarted) return;
    // The call is still running: its waits end at once, and it returns soon.
    m_pluginWaitStarted = true;
    if (m_closing == nullptr) m_closing = new ClosingWindow(&m_window);
    m_closing->waitFor({QStringLiteral("A plug-in's call (at most %1 s)").arg(kPluginCloseBoundMs / 1000)});
    QTimer::singleShot(kPluginCloseBoundMs, &m_window, [this] {
        if (m_pluginsGone) return;
        // A plug-in that does not return in time is left behind.
        m_pluginsGone = true;
        m_window.close();
    });
}

void AppController::saveSettingsAndFiles() {
    AppServices& s = m_services;
    m_window.storeLayout();
    m_window.savePlacement();
    m_window.saveGridColumns();
    const std::string lastDir = m_window.browserFolder().toStdString();
    const int lastGame = m_view->shownReplay().summary.Game;
    bool written = s.prefs.change([&](ProgramSettings& p) {
        p.lastDir = lastDir;
        p.lastViewedGame = lastGame;
    });
    written = s.settings.set(keys::IniVersion, s.version) && written;
    written = WriteTextLines(s.file(files::kAllowedClans), s.allowedClans) && written;
    written = WriteTextLines(s.file(files::kForbiddenClans), s.forbiddenClans) && written;
    written = WriteTextLines(s.file(files::kLog), s.engineLog) && written;
    // Everything the shutdown changed reaches Options.ini in one write.
    written = s.settings.flush() && written;
    if (!written && s.messages != nullptr) {
        s.messages->error(QStringLiteral("Settings could not be saved in ") + qs(s.programFolder) +
                          QStringLiteral(": ") + qs(s.settings.lastError()));
    }
    std::error_code ec;
    std::filesystem::remove(s.file(files::kAdditionalCmd), ec);
}

}  // namespace vx
