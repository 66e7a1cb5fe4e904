#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "association/CommandQueue.h"

class QProcess;
class QTimer;

namespace vx {

struct AppServices;
struct GameLaunch;
class EngineParts;
class MainWindow;
class ReplayView;

// What the start-up offers the commands: whether it is done, and the
// database load to start now or later (a game started for a replay loads
// them a while after).
struct CommandStartup {
    std::function<bool()> done;
    std::function<void()> loadDatabasesNow;
    std::function<void(int ms)> loadDatabasesIn;
    std::function<bool()> busy;  // a job or a search that commands wait for
};

// The command server's commands in the main window: queued (CommandQueue),
// run one at a time once the start-up is done and nothing else runs: show
// a replay, give it its generated name, copy it into its game's folder and
// start the game (watched until it ends), switch the engine on, close.
class ReplayCommands final : public QObject {
    Q_OBJECT

public:
    ReplayCommands(AppServices& services, MainWindow& window, ReplayView& view, EngineParts& engine,
                   CommandStartup startup);

    // The answer to a command ("accepted", "ignored <why>", "error <reason>").
    std::string take(const std::string& text, bool whole = false);
    std::size_t pending() const { return m_queue.size(); }
    // Runs what waits (the start-up calls it once done).
    void runSoon();

    void locate(const std::string& file);
    void autoRename(const std::string& file);
    void copyAndLaunch(const std::string& file);

signals:
    // A command's turn came while the program was busy: it waits on.
    void deferred();

private:
    void runNext();
    void launchGame(const GameLaunch& launch, int game, const std::string& file);
    // The start failed: one message that says why, and the replay shown.
    void launchFailed(int game, const std::string& file, const QString& why);
    void databasesNow();

    AppServices& m_services;
    MainWindow& m_window;
    ReplayView& m_view;
    EngineParts& m_engine;
    CommandStartup m_startup;
    bool m_inCommand = false;
    CommandQueue m_queue;
    QTimer* m_timer;
    QProcess* m_game = nullptr;  // the game started for a replay, while it runs
};

}  // namespace vx
