#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QTimer;

namespace vx {

struct AppServices;
class AutoSaveEngine;
class DatabaseController;
class DatabaseWindow;
class WebUpdateWindow;
class MainWindow;
class QtDatabaseUi;
class ReplayView;
class AutoSaveWindow;
class FindWindow;
class OptionsWindow;
struct AssociationRequest;
struct AssociationResult;
class PluginHost;
class PluginController;
class ReplayCommands;
class EngineParts;
class QtPluginPages;
class SiteController;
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
    // One-shot work of the first start of a new version.
    void firstRunWork();
    // The start-up timer's action: load the databases, then the periodic work.
    void startupTimerFired();
    // The shutdown steps; false when the close is refused (databases still
    // loading). The steps run in either case.
    bool closeQuery();

    QTimer* startupTimer() const { return m_startupTimer; }
    DatabaseController& databases() { return *m_databases; }
    ReplayView& replayView() { return *m_view; }
    AutoSaveWindow& engineWindow();
    AutoSaveEngine& engine();
    FindWindow& findWindow() { return *m_findWindow; }
    OptionsWindow& optionsWindow() { return *m_optionsWindow; }
    DatabaseWindow& databaseWindow() { return *m_databaseWindow; }
    WebUpdateWindow& webUpdateWindow() { return *m_webUpdateWindow; }
    SiteController& site() { return *m_site; }
    // The plug-ins; nullptr before start-up loaded them.
    PluginHost* plugins();
    QtPluginPages* pluginPages();
    // Opens the Database window on a game's page.
    void openDatabaseWindow(int game);
    void openOptions(int page);
    // Writes (or clears) the file association with the current choices: the
    // registry store and the desktop's files; AssociatedWithRepFiles follows
    // a complete write only.
    AssociationResult writeAssociation();
    AssociationResult clearAssociation();
    // Opens the Find window on the main window's folder.
    void openFind();

    // A command of the command server ("Open(file)", "Rename(file)",
    // "CopyRepAndLaunchGame(file)", "KOVT"): checked and queued; it runs once
    // the start-up is done, one at a time, never inside another command, a
    // modal question or the database load. whole: a verb's command, read as
    // it stands. The answer: "accepted", "ignored <why>" or "error <reason>".
    std::string takeCommand(const std::string& command, bool whole = false);
    // The commands that wait.
    std::size_t pendingCommands() const;

signals:
    // The databases finished loading.
    void databasesLoaded();

private:
    void showWait(const QString& caption);
    // What the association is written for now (fast: the Options box).
    AssociationRequest associationRequest(bool fast) const;
    void createFindWindow();
    void createOptionsWindow();
    void createDatabaseWindow();
    void createSiteController();

    AppServices& m_services;
    MainWindow& m_window;
    QTimer* m_startupTimer;  // the start-up work 500 ms after the first show
    std::unique_ptr<QtDatabaseUi> m_databaseUi;
    DatabaseController* m_databases;
    platform::SoundPlayer* m_sounds;
    ReplayView* m_view;
    EngineParts* m_engine;
    FindWindow* m_findWindow = nullptr;
    OptionsWindow* m_optionsWindow = nullptr;
    DatabaseWindow* m_databaseWindow = nullptr;
    WebUpdateWindow* m_webUpdateWindow = nullptr;
    SiteController* m_site = nullptr;
    PluginController* m_plugins = nullptr;
    ReplayCommands* m_commands = nullptr;
    bool m_startupDone = false;
    std::unique_ptr<platform::FileLock> m_databaseLock;  // held from the database load to the end
};

}  // namespace vx
