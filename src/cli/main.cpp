/*
 * Entry point of the command-line tool. It takes the first argument as the command name, removes
 * it, and hands the remaining arguments to the matching Run...Command function along with stdout
 * and stderr. The process exit code is whatever that function returns. With no arguments, a help
 * word or an unknown command, it prints the usage text, which ends with the game codes from
 * GameCatalogue. --version prints VX_VERSION.
 */
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/AssociateCommand.h"
#include "cli/DatabaseCommand.h"
#include "cli/FindCommand.h"
#include "cli/FoldersCommand.h"
#include "cli/InfoCommand.h"
#include "cli/LibraryCommand.h"
#include "cli/MatchCommand.h"
#include "cli/NameCommand.h"
#include "cli/PluginsCommand.h"
#include "cli/SendCommand.h"
#include "cli/TipCommand.h"
#include "cli/MapsCommand.h"
#include "cli/WatchCommand.h"
#include "platform/linux/LinuxPlatform.h"
#include "replays/GameCatalogue.h"

namespace {

// Writes the command summary, then one line per game in catalogue order: its code, its short name
// and its title.
void printUsage(std::ostream& out) {
    out << "usage: vantrix-cli <command> [options]\n"
           "\n"
           "commands:\n"
           "  info [--json] [--options N] FILE...   print what each replay holds\n"
           "  tip [--json] FILE...                  print the file manager's tip of each replay\n"
           "  match [--json] FILE...                what each replay's body proves: who won, who left\n"
           "                                        and when, APM, the real length, messages\n"
           "  find --game CODE CRITERION... [--no-subfolders] [--json|--null] FOLDER...\n"
           "  find --game CODE CRITERION... [--json|--null] --results LIST\n"
           "                                        search replays (also: search); criteria --faction NAME\n"
           "                                        [--restrict], --name PATTERN, --uid MASK, --rating N\n"
           "                                        [--below], --type TEXT\n"
           "  name [--home DIR] FILE...             print the name the auto-save engine gives each replay\n"
           "  watch [--home DIR] [--game CODE] [--once] [--plugins]\n"
           "                                        save finished games as the auto-save engine does\n"
           "  folders [--home DIR] [--json]         show the games' install paths and replay folders\n"
           "  db add|lookup|import|scan|optimise|dump|webimport|share|whois --home DIR ...\n"
           "                                        work on the player databases (vantrix-cli db)\n"
           "  plugins [--home DIR] [--json] [--noplugins] [--start|--save PATH|--off|--hotkey WORD]...\n"
           "                                        load the plug-ins and hand them the engine's events\n"
           "  associate register|clear|status [--home DIR] [--program PATH] [--json]\n"
           "                                        the replay file types, their verbs and the desktop's defaults\n"
           "  send TEXT | send --verb VERB FILE     hand a command to the running Vantrix\n"
           "  library add|remove|folders|refresh|find|stats|dupes --home DIR ...\n"
           "                                        the replay library: every replay indexed (vantrix-cli library)\n"
           "  maps import [--game CODE]... [--home DIR] [--json]\n"
           "                                        fill maps/ with the previews the installed games hold\n"
           "  --version                             print the version\n"
           "\n"
           "games (--game CODE):\n";
    // The codes as the catalogue has them, each with the name players use.
    const vx::GameCatalogue games;
    // The code is padded to an 8-wide column, so a 3-letter code gets 8 - 3 = 5 spaces. min caps
    // the subtraction at 7, so a code of 8 or more characters still gets one space and the size_t
    // subtraction never wraps.
    for (const vx::GameClass& g : games) out << "  " << g.Code << std::string(8 - std::min<std::size_t>(7, g.Code.size()), ' ')
                                             << vx::GameShortName(g) << " (" << g.Title << ")\n";
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0], the program path, is skipped.
    std::vector<std::string> args(argv + 1, argv + argc);
    // A bare invocation is a usage error: the text goes to stderr and the exit code is 2. An
    // explicit help request prints to stdout and exits 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printUsage(args.empty() ? std::cerr : std::cout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "vantrix-cli " << VX_VERSION << '\n';
        return 0;
    }
    // The name is copied before the erase because args[0] is removed next; each handler then sees
    // only its own options.
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "info") return vx::RunInfoCommand(args, std::cout, std::cerr);
    // This command and send, db, name, watch, plugins, library, maps and folders also receive
    // LinuxPlatform::processEnvironment as their environment; info, tip, match and find get only
    // the streams.
    if (command == "associate") {
        return vx::RunAssociateCommand(args, std::cout, std::cerr, vx::platform::LinuxPlatform::processEnvironment);
    }
    if (command == "send") {
        return vx::RunSendCommand(args, std::cout, std::cerr, vx::platform::LinuxPlatform::processEnvironment);
    }
    if (command == "tip") return vx::RunTipCommand(args, std::cout, std::cerr);
    if (command == "match") return vx::RunMatchCommand(args, std::cout, std::cerr);
    // search is accepted as another name for find.
    if (command == "find" || command == "search") return vx::RunFindCommand(args, std::cout, std::cerr);
    if (command == "db") {
        return vx::RunDatabaseCommand(args, std::cout, std::cerr,
                                      vx::platform::LinuxPlatform::processEnvironment);
    }
    if (command == "name") {
        return vx::RunNameCommand(args, std::cout, std::cerr, vx::platform::LinuxPlatform::processEnvironment);
    }
    if (command == "watch") {
        return vx::RunWatchCommand(args, std::cout, std::cerr, vx::platform::LinuxPlatform::processEnvironment);
    }
    if (command == "plugins") {
        return vx::RunPluginsCommand(args, std::cout, std::cerr, vx::platform::LinuxPlatform::processEnvironment);
    }
    if (command == "library") {
        return vx::RunLibraryCommand(args, std::cout, std::cerr, vx::platform::LinuxPlatform::processEnvironment);
    }
    if (command == "maps") {
        return vx::RunMapsCommand(args, std::cout, std::cerr, vx::platform::LinuxPlatform::processEnvironment);
    }
    if (command == "folders") {
        return vx::RunFoldersCommand(args, std::cout, std::cerr,
                                     vx::platform::LinuxPlatform::processEnvironment);
    }
    // Exit code 2 marks wrong arguments, the same as the no-argument case.
    std::cerr << "vantrix-cli: unknown command '" << command << "'\n";
    printUsage(std::cerr);
    return 2;
}
