#include "cli/NameCommand.h"

#include <ostream>

#include "autosave/ReplayNameGenerator.h"
#include "core/TextFile.h"
#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "settings/ProgramFolder.h"
#include "settings/ProgramSettings.h"
#include "settings/Settings.h"

namespace vx {

namespace fs = std::filesystem;

int RunNameCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env) {
    std::optional<std::string> home;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--home" && i + 1 < args.size()) {
            home = args[++i];
        } else if (args[i].rfind("--home=", 0) == 0) {
            home = args[i].substr(7);
        } else if (args[i].rfind("--", 0) == 0) {
            err << "vantrix-cli name: unknown option '" << args[i] << "'\n";
            files.clear();
            break;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty()) {
        err << "usage: vantrix-cli name [--home DIR] FILE...\n";
        return 2;
    }

    const fs::path folder = CliProgramFolder(home, env);
    const Settings settings(folder / "Options.ini", WithTrailingSeparator(folder));
    const platform::MemoryRegistry registry;
    const GameCatalogue games = BuildGameCatalogue(registry);
    ProgramSettings prefs = LoadProgramSettings(settings, games);
    std::vector<std::string> allowed = ReadTextLines((folder / "Allowed Clans.ini").string()).value_or(
        std::vector<std::string>{});
    const std::vector<std::string> forbidden =
        ReadTextLines((folder / "Forbidden Clans.ini").string()).value_or(std::vector<std::string>{});

    // No database hook: naming here teaches the databases nothing.
    ReplayContext replays(games);
    ReplayNameGenerator generator(replays, prefs.naming, allowed, forbidden);
    int status = 0;
    for (const std::string& file : files) {
        const std::string name = generator.shortenedName(file);
        if (name.empty()) status = 1;
        out << name << '\n';
    }
    return status;
}

}  // namespace vx
