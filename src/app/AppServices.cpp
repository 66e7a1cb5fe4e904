/*
 * Builds the program's shared services in dependency order: the platform from the environment, the
 * settings from the options file in the program folder, the catalogue from the platform's
 * registry, and the replay context on that catalogue, then the player databases and the job
 * tracker. Settings writes are batched through a zero-interval single-shot timer, and the
 * destructor flushes whatever is still pending.
 */
#include "app/AppServices.h"

#include <QTimer>

#include <filesystem>

#include "databases/ListsOffNotice.h"
#include "settings/ProgramFiles.h"
#include "uikit/JobTracker.h"

namespace vx {

// Members are set in their declaration order, not the order written here: env is declared before
// system, so it copies the lookup before system takes it by move, and settings can use
// programFolder because that member already exists.
AppServices::AppServices(std::string folder, StartupSwitches sw, std::string ver,
                         platform::LinuxPlatform::EnvLookup env)
    : programFolder(std::move(folder)),
      env(env),
      switches(sw),
      version(std::move(ver)),
      system(std::move(env)),
      settings(programFolder + files::kOptions, programFolder),
      games(BuildGameCatalogue(system.registry())),
      replay(games) {
    // The lambda reads prefs each time it is called, so a game's "in use" choice is looked up when
    // the databases ask, not captured at construction.
    databases = std::make_unique<PlayerDatabases>(
        games, settings, programFolder,
        [this](int game) { return prefs->databaseInUse[static_cast<std::size_t>(game)]; });
    databases->setDatabasesOff(switches.noDatabases);
    jobs = std::make_unique<JobTracker>();
    replay.databases = databases.get();
    // Each settings change only starts this timer. Restarting a running single-shot timer does not
    // queue a second timeout, so several changes made within one event lead to one flush once
    // control returns to the event loop.
    settingsFlush = std::make_unique<QTimer>();
    settingsFlush->setSingleShot(true);
    settingsFlush->setInterval(0);
    QObject::connect(settingsFlush.get(), &QTimer::timeout, settingsFlush.get(), [this] { settings.flush(); });
    settings.setBatched([this] { settingsFlush->start(); });
}

AppServices::~AppServices() {
    // Whatever is still unwritten goes out now.
    settings.flush();
}

std::string AppServices::discoveredReplayFolder(int game) const {
    const std::string& folder = games[game].ReplayFolder;
    if (folder.empty()) return {};
    // The error_code overload makes a missing or unreadable path give "" instead of throwing.
    const std::filesystem::path local = system.paths().nativePath(system.paths().expandEnvironment(folder));
    std::error_code ec;
    return std::filesystem::is_directory(local, ec) ? local.string() : std::string();
}

std::string AppServices::listsOffNotice(int game) const {
    // Returns "" for an index outside the catalogue, for a game without player databases, and for
    // a game whose databases are in use.
    if (game < 0 || game >= kGameCount || !games[game].has(kKeepsPlayerDatabases)) return {};
    const auto g = static_cast<std::size_t>(game);
    if (prefs->databaseInUse[g]) return {};
    return ListsOffNotice(games[game], prefs->repPath[g].empty() && !prefs->databaseInUseChosen[g]);
}

}  // namespace vx
