#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "uikit/WorkerRunner.h"

class QMenu;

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

// The player databases in the main program: the start-up load on a worker
// while the window waits, the shipped-database merge, the reload of the
// current game and the Databases menu (update from a file or a folder,
// optimise).
class DatabaseController final : public QObject {
    Q_OBJECT

public:
    // menu is the main window's Databases menu, whose entries it serves.
    DatabaseController(DatabaseControllerContext context, MainWindowHook& window, QMenu* menu);

    // Loads every table on a worker thread; returns when it is done.
    void loadAll();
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
    // Whether a job on a worker thread is running.
    bool busy() const { return m_worker.busy(); }

signals:
    void optimiseFinished(int removed);

private:
    DatabaseControllerContext m_ctx;
    MainWindowHook& m_window;
    WorkerRunner m_worker;
};

}  // namespace vx
