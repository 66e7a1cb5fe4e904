#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "app/ProgramAssociation.h"

class QTimer;

namespace vx {

struct AppServices;
class ClosingWindow;
class DatabaseController;
class MapImportController;
class MainWindow;
class QtDatabaseUi;
class ReplayView;
class PluginController;
class ReplayCommands;
class EngineParts;
class ToolWindows;
namespace platform {
class FileLock;
class SoundPlayer;
}

// The composition of the main program and its start-up and shutdown order:
// it owns the auto-save engine (with its namer, timers and sounds) and the
// controllers, hands the windows references, and runs what happens when the
// main window is shown for the first time, the start-up timer that loads the
// player databases, and the steps that run when the window is asked to close.
class AppController final : public QObject {
    Q_OBJECT

public:
    AppController(AppServices& services, MainWindow& window);
    ~AppController() override;

    // Shows a start-up step's message box in debug mode ("/debug").
    void debugStep(const QString& text);
    // The main window's FormShow steps (run once, on the first show).
    void formShow();
    // Reads every setting and applies it (the settings load of FormShow).
    void loadSettings();
    // The folder the file list opens on: the last one, or on a first start the
    // replay folder of a game found here.
    std::string startFolder() const;
    // One-shot work of the first start of a new version.
    void firstRunWork();
    // The start-up timer's action: load the databases, then the periodic work.
    void startupTimerFired();
    // The close: jobs, plug-ins, engine, databases, settings, in that order;
    // false while it waits for something (it comes back once that is over)
    // or when the close is refused (databases not loaded: the steps run).
    bool closeQuery();
    // The closing window, while the close waits (null before).
    ClosingWindow* closingWindow() const { return m_closing; }

    QTimer* startupTimer() const { return m_startupTimer; }
    DatabaseController& databases() { return *m_databases; }
    ReplayView& replayView() { return *m_view; }
    EngineParts& engine() { return *m_engine; }
    ToolWindows& tools() { return *m_tools; }
    PluginController& plugins() { return *m_plugins; }
    ReplayCommands& commands() { return *m_commands; }
    // Writes the file association with the current choices.
    void writeAssociation(std::function<void(const AssociationResult&)> done = {});

signals:
    // The databases finished loading.
    void databasesLoaded();

private:
    void showWait(const QString& caption);
    void waitForJobs();
    void unloadPlugins();
    void saveSettingsAndFiles();

    AppServices& m_services;
    MainWindow& m_window;
    QTimer* m_startupTimer;  // the start-up work 500 ms after the first show
    std::unique_ptr<QtDatabaseUi> m_databaseUi;
    DatabaseController* m_databases;
    MapImportController* m_maps;
    platform::SoundPlayer* m_sounds;
    ReplayView* m_view;
    EngineParts* m_engine;
    ProgramAssociation m_association;
    ToolWindows* m_tools = nullptr;
    PluginController* m_plugins = nullptr;
    ReplayCommands* m_commands = nullptr;
    bool m_startupDone = false;
    ClosingWindow* m_closing = nullptr;
    bool m_waitingForJobs = false;
    bool m_pluginWaitStarted = false;
    bool m_pluginsGone = false;
    bool m_databasesSaved = false;
    std::unique_ptr<platform::FileLock> m_databaseLock;  // held from the database load to the end
};

}  // namespace vx
