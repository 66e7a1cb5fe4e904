/*
 * Reports, for every game in the catalogue, where it is installed and where its replays are. The
 * catalogue is built over the registry of a Linux platform object that answers through the given
 * environment lookup, and replay folder discovery then fills it in. Each game is printed either as
 * a text block or as one JSON object per line. The replay folder saved in the settings of the
 * chosen program folder is shown next to what discovery found.
 */
#include "cli/FoldersCommand.h"

#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/CliArguments.h"
#include "cli/CliHome.h"
#include "cli/SummaryFormat.h"
#include "platform/linux/LinuxPlatform.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayFolderDiscovery.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramFolder.h"
#include "settings/Settings.h"

namespace vx {

namespace fs = std::filesystem;

int RunFoldersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const std::function<std::optional<std::string>(const std::string&)>& env) {
    const CliArguments a = CliArguments::parse(args, {{"--json"}, {"--home"}});
    if (!a.error().empty() || !a.positional().empty()) {
        err << "usage: vantrix-cli folders [--home DIR] [--json]\n";
        return 2;
    }
    const bool json = a.has("--json");
    const std::optional<std::string> home = a.value("--home");

    const fs::path programFolder = CliProgramFolder(home, env);
    const Settings settings(programFolder / files::kOptions, WithTrailingSeparator(programFolder));

    // Built over the environment lookup, so WINEPREFIX, HOME and the like come from env rather
    // than from the process.
    platform::LinuxPlatform system(env);
    GameCatalogue games = BuildGameCatalogue(system.registry());
    // Fills in the catalogue's install and replay paths for all games, using the platform's
    // registry and paths.
    DiscoverReplayFolders(games, kAllGames, system.registry(), system.paths());

    // An empty path stays empty; any other path has its environment references expanded and is
    // then mapped to a local path.
    auto native = [&](const std::string& p) {
        return p.empty() ? std::string() : system.paths().nativePath(system.paths().expandEnvironment(p)).string();
    };
    // The program folder and Wine prefix lines appear only in text mode, so JSON output holds
    // nothing but one object per game.
    if (!json) {
        out << "Program folder: " << programFolder.string() << '\n';
        out << "Wine prefix: " << system.winePrefix().string()
            << (system.wineFound() ? "" : " (no registry found)") << "\n\n";
    }
    for (int i = 0; i < GameCatalogue::size(); ++i) {
        const GameClass& g = games[i];
        // The repPath setting for this game's code; it is empty when no folder is configured, and
        // then the text form omits its line.
        const std::string configured = settings.get(keys::repPath(g.Code));
        if (json) {
            nlohmann::json j;
            j["Game"] = i;
            j["Code"] = g.Code;
            j["InstallPath"] = g.InstallPath;
            j["InstallPathNative"] = native(g.InstallPath);
            j["ReplayFolder"] = g.ReplayFolder;
            j["ReplayFolderNative"] = native(g.ReplayFolder);
            j["ConfiguredFolder"] = configured;
            out << JsonLine(j) << '\n';
            continue;
        }
        out << g.Code << " (" << g.Title << ")\n";
        // "-" marks an empty path, and the local mapping is printed only when there is a path to
        // map.
        out << "  install: " << (g.InstallPath.empty() ? "-" : g.InstallPath);
        if (!g.InstallPath.empty()) out << "  ->  " << native(g.InstallPath);
        out << "\n  replays: " << (g.ReplayFolder.empty() ? "-" : g.ReplayFolder);
        if (!g.ReplayFolder.empty()) out << "  ->  " << native(g.ReplayFolder);
        out << '\n';
        if (!configured.empty()) out << "  configured: " << configured << '\n';
    }
    return 0;
}

}  // namespace vx
