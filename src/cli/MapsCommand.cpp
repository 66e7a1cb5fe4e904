/*
 * Imports the map previews held by the installed games into the program folder's maps folder and
 * reports how each game fared. The line must start with "import"; the games are then looked up on
 * the Linux platform's registry, and their replay folders are discovered. --game codes, matched
 * ignoring case, narrow the games, and with none every game is imported. Each game gets one JSON
 * line or one text line followed by its messages.
 */
#include "cli/MapsCommand.h"

#include <algorithm>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/CliArguments.h"
#include "cli/SummaryFormat.h"
#include "core/Text.h"
#include "core/WorkControl.h"
#include "platform/linux/LinuxPlatform.h"
#include "replays/GameCatalogue.h"
#include "replays/MapPreviewImport.h"
#include "replays/ReplayFolderDiscovery.h"
#include "settings/ProgramFiles.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: vantrix-cli maps import [--game CODE]... [--home DIR] [--json]\n";

}  // namespace

int RunMapsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env) {
    // import is the only subcommand; any other first word, or none, prints the usage.
    if (args.empty() || args[0] != "import") {
        err << kUsage;
        return 2;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const CliArguments a = CliArguments::parse(rest, {{"--json"}, {"--home", "--game"}});
    if (!a.error().empty() || !a.positional().empty()) {
        err << kUsage;
        return 2;
    }
    platform::LinuxPlatform system(env);
    GameCatalogue games = BuildGameCatalogue(system.registry());
    // Discovery runs over all games, before any --game choice is applied.
    DiscoverReplayFolders(games, kAllGames, system.registry(), system.paths());

    std::vector<int> which;
    for (const std::string& code : a.values("--game")) {
        int found = -1;
        for (int g = 0; g < GameCatalogue::size(); ++g) {
            // Codes are compared ignoring case, and a code named twice is added once.
            if (text::iequals(games[g].Code, code)) found = g;
        }
        if (found < 0) {
            err << "vantrix-cli maps: unknown game '" << code << "'\n";
            return 2;
        }
        if (std::find(which.begin(), which.end(), found) == which.end()) which.push_back(found);
    }
    // No --game means every game in the catalogue.
    if (which.empty()) {
        for (int g = 0; g < GameCatalogue::size(); ++g) which.push_back(g);
    }

    const fs::path programFolder = CliProgramFolder(a.value("--home"), env);
    const bool json = a.has("--json");
    // The previews are written under the maps folder of the program folder chosen by --home or by
    // the environment.
    const auto imports = ImportGamesMapPreviews(games, which, system.paths(), programFolder / files::kMaps, NoWork());
    for (const GameMapImport& one : imports) {
        const GameClass& game = games[one.game];
        if (json) {
            nlohmann::json j;
            j["Game"] = game.Code;
            j["Pictures"] = one.pictures;
            j["Found"] = one.found;
            j["Imported"] = one.result.imported;
            j["Kept"] = one.result.kept;
            j["Failed"] = one.result.failed;
            j["Messages"] = one.result.messages;
            out << JsonLine(j) << '\n';
            continue;
        }
        // Text picks one line: previews not stored as pictures, no installation found, or the
        // counts; the messages follow in every case.
        if (!one.pictures) {
            out << game.Code << ": map previews are not stored as pictures; nothing imported\n";
        } else if (!one.found) {
            out << game.Code << ": no installation or maps folder found\n";
        } else {
            out << game.Code << ": imported " << one.result.imported << ", kept " << one.result.kept << ", failed "
                << one.result.failed << '\n';
        }
        for (const std::string& m : one.result.messages) out << "  " << m << '\n';
    }
    // 0 is returned once the import has run, whatever its failed counts.
    return 0;
}

}  // namespace vx
