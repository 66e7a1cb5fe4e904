/*
 * Prints, for each replay file given, the name the auto-save name generator gives it, one line per
 * file in argument order, using the naming options and clan lists of the program folder. A single
 * generator serves every file, so whatever it learns or changes while naming one file applies to
 * the next.
 */
#include "cli/NameCommand.h"

#include <ostream>

#include "autosave/ReplayNameGenerator.h"
#include "cli/CliArguments.h"
#include "cli/CliProgram.h"
#include "replays/ReplayContext.h"

namespace vx {

int RunNameCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env) {
    const CliArguments a = CliArguments::parse(args, {{}, {"--home"}});
    if (!a.error().empty()) err << "vantrix-cli name: " << a.error() << '\n';
    const std::optional<std::string> home = a.value("--home");
    // An argument error leaves no files, so the usage text follows the error message and the
    // status is 2.
    const std::vector<std::string> files = a.error().empty() ? a.positional() : std::vector<std::string>{};
    if (files.empty()) {
        err << "usage: vantrix-cli name [--home DIR] FILE...\n";
        return 2;
    }

    CliProgram program(CliProgramFolder(home, env));
    // No database hook: naming here teaches the databases nothing.
    ReplayContext replays(program.games);
    // A local copy: whatever the generator changes lands here, not in the loaded preferences, and
    // nothing writes it back.
    NamingOptions naming = program.prefs->naming;
    ReplayNameGenerator generator(replays, naming, program.allowedClans, program.forbiddenClans);
    int status = 0;
    for (const std::string& file : files) {
        const std::string name = generator.shortenedName(file);
        // An empty name is still printed as an empty line, so output lines stay aligned with the
        // files, but it makes the status 1.
        if (name.empty()) status = 1;
        out << name << '\n';
    }
    return status;
}

}  // namespace vx
