#include "cli/NameCommand.h"

#include <ostream>

#include "autosave/ReplayNameGenerator.h"
#include "cli/CliProgram.h"
#include "replays/ReplayContext.h"

namespace vx {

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

    CliProgram program(CliProgramFolder(home, env));
    // No database hook: naming here teaches the databases nothing.
    ReplayContext replays(program.games);
    ReplayNameGenerator generator(replays, program.prefs.naming, program.allowedClans, program.forbiddenClans);
    int status = 0;
    for (const std::string& file : files) {
        const std::string name = generator.shortenedName(file);
        if (name.empty()) status = 1;
        out << name << '\n';
    }
    return status;
}

}  // namespace vx
