#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>

namespace vx {

struct AppServices;
class MainWindow;

// The player databases in the main program: the start-up load on a worker
// while the window waits, the shipped-database merge, the reload of the
// current game and the Databases menu (update from a file or a folder,
// optimise).
class DatabaseController final : public QObject {
    Q_OBJECT

public:
    DatabaseController(AppServices& services, MainWindow& window);

    // Loads every table on a worker thread; returns when it is done.
    void loadAll();
    // The question about databases shipped with a new version (start-up).
    void offerShippedDatabases();
    // The reload button of the player panel.
    void reloadCurrentGame(int game);

    void updateFromFile();
    // fileChooser / gameChooser let tests answer the dialogs.
    void importFile(const QString& file);
    void updateFromFolder();
    void scanFolder(const QString& folder);
    void optimise();
    // Whether a job on a worker thread is running.
    bool busy() const { return m_busy; }

signals:
    void optimiseFinished(int removed);

private:
    // Runs work on a worker thread while this thread waits in an event loop.
    void runOnWorker(const std::function<void()>& work);

    AppServices& m_services;
    MainWindow& m_window;
    bool m_busy = false;
    // Jobs get threads of their own: the global pool also draws the widgets,
    // which would wait for a job that waits for the window.
    QThreadPool m_pool;
};

}  // namespace vx
