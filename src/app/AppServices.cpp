#include "app/AppServices.h"

namespace vx {

AppServices::AppServices(std::string folder, StartupSwitches sw, std::string ver,
                         platform::LinuxPlatform::EnvLookup env)
    : programFolder(std::move(folder)),
      switches(sw),
      version(std::move(ver)),
      system(std::move(env)),
      settings(programFolder + "Options.ini", programFolder),
      games(BuildGameCatalogue(system.registry())),
      replay(games) {
    databases = std::make_unique<PlayerDatabases>(
        games, settings, programFolder,
        [this](int game) { return prefs.databaseInUse[static_cast<std::size_t>(game)]; });
    databases->databasesOff = switches.noDatabases;
    replay.databases = databases.get();
}

}  // namespace vx
