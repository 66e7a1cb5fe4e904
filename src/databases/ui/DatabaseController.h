#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "uikit/Job.h"

class QAction;

namespace vx {

class GameCatalogue;
class MainWindowHook;
class PlayerDatabases;
class Settings;
class UserMessages;
struct ProgramSettings;
struct ReplayContext;

// What the database controller works on; all owned by the program.
struct DatabaseControllerContext {
    PlayerDatabases& store;
    const GameCatalogue& games;
    ProgramSettings& prefs;
    ReplayContext& replays;  // the folder scan reads replays through it
    UserMessages* messages;
    Settings* settings = nullptr;  // the [Web] addresses
    std::function<void(const QString& url)> openUrl;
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
// menu (update from a file or a folder, optimise). Every long step is a job
// off the GUI thread that owns the tables while it runs: the wait panel shows
// its progress (with Cancel where stopping early makes sense), the file list
// and the windows that show the tables stand still, nothing waits.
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
    // Whether a job owns the tables.
    bool busy() const { return m_job->running(); }
    // Asks the running job to stop early.
    void cancel() { m_job->cancel(); }
    Job& job() { return *m_job; }

signals:
    // A job took the tables (true) or gave them back (false).
    void tablesBusy(bool busy);
    void optimiseFinished(int removed);
    // A game's tables were loaded or let go after a tick in Options.
    void gameTablesChanged(int game);

private:
    // Runs work as a job owning the tables, under the wait panel's caption;
    // done runs on the GUI thread once the tables are back.
    void runJob(const QString& caption, bool cancellable, std::function<void(WorkControl&)> work,
                std::function<void()> done);

    DatabaseControllerContext m_ctx;
    MainWindowHook& m_window;
    Job* m_job;
};

}  // namespace vx
