/*
 * Assembles the auto-save engine from a name generator, Qt timers and sounds, then creates its
 * window and wires it to the main window's actions, tray entries and status panels. Naming options
 * travel both ways: a settings listener copies changes into the namer's own copy, and options the
 * namer switches are written back through prefs.change. The object is the engine's listener and
 * passes each event on to an optional second listener. The destructor detaches every hook before
 * the members are destroyed.
 */
#include "app/EngineParts.h"

#include <QAction>
#include <QDate>
#include <QTime>

#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "autosave/AutoSaveEngine.h"
#include "autosave/ReplayNameGenerator.h"
#include "autosave/ui/AutoSaveWindow.h"
#include "autosave/ui/QtEngineSounds.h"
#include "autosave/ui/QtEngineTimers.h"
#include "replays/ReplayFolderDiscovery.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"
#include "uikit/WindowPlacement.h"

namespace vx {

// m_naming is declared before m_namer, so it is filled before the namer is given a reference to
// it. The main window parents this object, and this object parents the timers and sounds.
EngineParts::EngineParts(AppServices& s, MainWindow& main)
    : QObject(&main),
      m_services(s),
      m_main(main),
      m_naming(s.prefs->naming),
      m_namer(std::make_unique<ReplayNameGenerator>(s.replay, m_naming, s.allowedClans, s.forbiddenClans)),
      m_timers(new QtEngineTimers(this)),
      m_sounds(new QtEngineSounds(this)) {
    // The namer works on its own copy of the naming options: the settings'
    // changes reach it, and what its length limit switches goes back to them.
    m_namingListener = s.prefs.listen([this](const ProgramSettings& p) { m_naming = p.naming; });
    // Options the namer switches by itself, such as those changed by its length limit, are stored
    // in the program settings so they are kept.
    m_namer->onOptionsSwitched(
        [&s](const NamingOptions& switched) { s.prefs.change([&switched](ProgramSettings& p) { p.naming = switched; }); });
    // Gives today's date as two-digit month, two-digit day and four-digit year, separated by
    // slashes. The engine and its window share this one function.
    auto today = [] { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")).toStdString(); };
    EngineHooks hooks;
    hooks.timers = m_timers;
    hooks.sounds = m_sounds;
    hooks.today = today;
    m_engine = std::make_unique<AutoSaveEngine>(s.replay, s.prefs, s.settings, *m_namer, s.engineLog, hooks);
    // The timers exist before the engine, so they receive its pointer only after it has been
    // built.
    m_timers->setEngine(m_engine.get());
    m_engine->setListener(this);

    EngineWindowHooks windowHooks;
    // Runs discovery again for the game, which refreshes the catalogue, and then reads the result.
    // A discovered folder that does not exist on disk therefore gives "".
    windowHooks.discoverFolder = [&s](int game) -> std::string {
        DiscoverReplayFolders(s.games, game, s.system.registry(), s.system.paths());
        return s.discoveredReplayFolder(game);
    };
    windowHooks.today = today;
    windowHooks.timeOfDay = [] { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString(); };
    m_window = new AutoSaveWindow(EngineWindowContext{*m_engine, *m_namer, *m_timers, *m_sounds, s.replay, s.prefs,
                                                      s.allowedClans, s.forbiddenClans},
                                  *s.messages, std::move(windowHooks), &main);

    const MainWindowActions& a = main.actions();
    connect(m_window, &AutoSaveWindow::engineStateChanged, &main, &MainWindow::showEngineState);
    connect(m_window, &AutoSaveWindow::currentGameChanged, &main, &MainWindow::showEngineGame);
    // The action pointers are captured by value. When the engine entry is reset, the tray toggle
    // returns to its disabled text and icon.
    connect(m_window, &AutoSaveWindow::engineEntryReset, this, [a] {
        a.trayEngineToggle->setText(QStringLiteral("K.O.V.T. Disabled"));
        a.trayEngineToggle->setIcon(icons::engineState(false));
    });
    // These actions are enabled only here, once an engine exists to act on them.
    for (QAction* action : {a.kovt, a.trayEngineToggle, a.trayEngineWindow}) action->setEnabled(true);
    connect(a.kovt, &QAction::triggered, m_window, &AutoSaveWindow::showFromMain);
    connect(a.trayEngineToggle, &QAction::triggered, m_window, &AutoSaveWindow::toggleFromMain);
    connect(a.trayEngineWindow, &QAction::triggered, m_window, &AutoSaveWindow::showFromMain);
    // A click on the engine-game panel opens the window on its current-game page and brings it to
    // the front. A click on the engine-state panel toggles the engine. Clicks on other panels are
    // ignored.
    connect(&main, &MainWindow::statusPanelClicked, this, [this](StatusPanel panel) {
        if (panel == StatusPanel::EngineGame) {
            m_window->showPage(AutoSaveWindow::CurrentGame);
            ShowInFront(*m_window);
        }
        if (panel == StatusPanel::EngineState) m_window->toggleFromMain();
    });
    main.showEngineState(false);
}

// Unhooks the settings listener so it cannot write into m_naming after destruction. The engine's
// listener and the timers' engine pointer are cleared here because m_engine is destroyed only
// after this body runs.
EngineParts::~EngineParts() {
    m_services.prefs.unlisten(m_namingListener);
    m_engine->setListener(nullptr);
    m_timers->setEngine(nullptr);
}

// The second listener is told first. replaySaved fires only for a stop-and-save that carries a
// non-empty path.
void EngineParts::notify(bool startRecording, bool stopAndSave, const std::string& replayPath) {
    if (m_listener != nullptr) m_listener->notify(startRecording, stopAndSave, replayPath);
    if (stopAndSave && !replayPath.empty()) emit replaySaved(qs(replayPath));
}

// Switches games, with a status message, only when the engine is on a different game. It toggles
// only when the engine is off, so a call for the game that is already on and running changes
// nothing.
void EngineParts::switchOnFor(int game) {
    if (m_engine->currentGame() != game) {
        m_window->changeCurrentGame(game);
        m_main.showStatusMessage(QStringLiteral("Switching to ") + qs(m_services.games[game].Code) +
                                 QStringLiteral(" game"));
    }
    if (!m_engine->isOn()) m_window->toggleEngine();
}

}  // namespace vx
