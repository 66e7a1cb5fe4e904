#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

#include "uikit/Job.h"

class QAction;

namespace vx {

class GameCatalogue;
class JobTracker;
class MainWindowHook;
class PlayerDatabases;
class Settings;
class UserMessages;
class ProgramOptions;
struct ReplayContext;

// What the database controller works on; all owned by the program.
struct DatabaseControllerContext {
    PlayerDatabases& store;
    const GameCatalogue& games;
    ProgramOptions& prefs;
    ReplayContext& replays;  // the folder scan reads replays through it
    UserMessages* messages;
    Settings* settings = nullptr;  // the [Web] addresses
    std::function<void(const QString& url)> openUrl;
    JobTracker* jobs = nullptr;  // knows every running job of the program
};

// Work on the tables: it gets the job's working copy (never the program's
// tables) and runs off the GUI thread.
using DatabaseWork = std::function<void(PlayerDatabases& working, WorkControl& work)>;

// One database job: what the wait panel says, whether Cancel is offered (the
// work then stops early when asked), the work, and what runs on the GUI
// thread once its tables are the program's (ok: the work returned; else it
// failed and the program's tables stayed as they were).
struct DatabaseJob {
    QString caption;
    bool cancellable = false;
    DatabaseWork work;
    std::function<void(bool ok)> done;
};

// The Databases menu's entries the controller serves (any may be null).
struct DatabaseMenuActions {
    QAction* updateFromFile = nullptr;
    QAction* updateFromFolder = nullptr;
    QAction* optimise = nullptr;
    QAction* share = nullptr;
};

// The player databases in the main program: the start-up load, the
// shipped-database merge, the reload of the current game and the Databases
// menu (update from a file or a folder, optimise), and the web update's
// filing. Every long step is a database job: it works on a working copy of
// the tables off the GUI thread, and its done step makes the copy's tables
// the program's and tells tablesChanged. One database job runs at a time: a
// job asked for meanwhile waits for the running one (here, and only here).
// The wait panel shows progress (with Cancel where stopping early makes
// sense); nothing waits.
class DatabaseController final : public QObject {
    Q_OBJECT

public:
    // menu: the main window's Databases menu entries it serves.
    DatabaseController(DatabaseControllerContext context, MainWindowHook& window, DatabaseMenuActions menu = {});

    // Loads every table; done runs once they are in and count as loaded.
    void loadAll(std::function<void()> done = {});
    // The question about databases shipped with a new version (start-up).
    void offerShippedDatabases();
    // The reload button of the player panel.
    void reloadCurrentGame(int game);

    // "Update from file": a file dialog, then importFile.
    void updateFromFile();
    // Asks the game of the file, then imports an XML or text database.
    void importFile(const QString& file);
    void updateFromFolder();
    void scanFolder(const QString& folder);
    void optimise();
    // "Share": packs the engine's game's UID database into a zip file, then
    // offers the file-sharing site.
    void share();
    // The user ticked (on) or unticked a game in Options: its tables load at
    // once, or are saved and let go. Waits for a running job to end first.
    void setGameTicked(int game, bool on);
    // Runs a database job now, or after the ones running and waiting.
    void run(DatabaseJob job);
    // Whether a database job runs (or waits to).
    bool busy() const { return m_job->running() || !m_waiting.empty(); }
    // Asks the running job to stop early and drops the waiting ones.
    void cancel();
    JobBase& job() { return *m_job; }

signals:
    // A database job started (true) or the last one ended (false): the
    // program's tables take no hand edits meanwhile.
    void jobRunning(bool running);
    // A game's tables changed (a job's result, or the writes that waited for it).
    void tablesChanged(int game);
    void optimiseFinished(int removed);

private:
    void start(DatabaseJob job);

    DatabaseControllerContext m_ctx;
    MainWindowHook& m_window;
    Job<void>* m_job;
    std::deque<DatabaseJob> m_waiting;
    bool m_announced = false;  // jobRunning(true) was told and the run of jobs goes on
};

}  // namespace vx
