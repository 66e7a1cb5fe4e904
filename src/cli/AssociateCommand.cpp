/*
 * Runs the associate subcommand. It parses the action and options, resolves the program folder and
 * its settings, and works out which programs the association entries will launch. It then asks
 * AssociationService to write or clear the entries, or only to inspect them. For each class the
 * service wrote, it checks whether that class is registered and prints a JSON line or a plain
 * line. Usage errors exit 2; a failed service result, or an unregistered class under status, exits
 * 1.
 */
#include "cli/AssociateCommand.h"

#include <filesystem>
#include <ostream>

#include "association/AssociationService.h"
#include "cli/CliArguments.h"
#include "cli/CliHome.h"
#include "cli/SummaryFormat.h"
#include "platform/InstallLayout.h"
#include "platform/linux/LinuxPlatform.h"
#include "replays/GameCatalogue.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramFolder.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: vantrix-cli associate register|clear|status [--home DIR] [--program PATH] [--json]\n";

std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    // The separator goes only between items: {"open","play"} with "," gives "open,play".
    for (const std::string& i : items) out += (out.empty() ? "" : separator) + i;
    return out;
}

}  // namespace

int RunAssociateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const std::function<std::optional<std::string>(const std::string&)>& env) {
    const CliArguments a = CliArguments::parse(args, {{"--json"}, {"--home", "--program"}});
    // Exactly one positional argument, the action, is required. A parse error, or no action or
    // several, prints the usage and exits 2.
    if (!a.error().empty() || a.positional().size() != 1) {
        if (!a.error().empty()) err << "vantrix-cli associate: " << a.error() << '\n';
        err << kUsage;
        return 2;
    }
    const std::string action = a.positional()[0];
    if (action != "register" && action != "clear" && action != "status") {
        err << "vantrix-cli associate: unknown action '" << action << "'\n" << kUsage;
        return 2;
    }
    const ProgramFolderChoice folder = CliProgramFolderChoice(a.value("--home"), env);
    const fs::path programFolder = folder.folder;
    Settings settings(programFolder / files::kOptions, WithTrailingSeparator(programFolder));
    platform::LinuxPlatform system(env);
    const GameCatalogue games = BuildGameCatalogue(system.registry());

    // The programs the entries run: --program, else the vantrix installed
    // beside this tool; hoverly-tip beside the program, else beside this tool.
    const platform::InstallLayout layout = platform::InstallLayout::OfRunningProgram();
    AssociationRequest request;
    if (const auto program = a.value("--program")) {
        // Made absolute and normalised, so a relative --program names the same file wherever the
        // entry is later run.
        request.programPath = fs::absolute(*program).lexically_normal().string();
        const fs::path tip = fs::path(request.programPath).parent_path() / "hoverly-tip";
        // Uses the hoverly-tip next to the given program only when it is an executable file;
        // otherwise it uses the one beside this tool.
        request.tipProgram = platform::IsExecutableFile(tip) ? tip.string() : layout.program("hoverly-tip").string();
    } else {
        request.programPath = layout.program("vantrix").string();
        request.tipProgram = layout.program("hoverly-tip").string();
    }
    request.programFolder = WithTrailingSeparator(programFolder);
    // A folder the program would not find by itself goes into every entry.
    request.defaultProgramFolder = folder.source == ProgramFolderChoice::Source::UserData ||
                                   folder.source == ProgramFolderChoice::Source::Portable;
    request.defOp = settings.get(keys::DefOp);
    request.startMinimizedInAutorename = settings.get(keys::StartMinimizedInAutorename);
    const AssociationService service(games, system.registry(), DesktopIntegration::PlacesFrom(env));
    const std::vector<AssociationClass> table = service.table(request);
    const bool json = a.has("--json");

    int status = 0;
    AssociationResult result;
    const std::string missing = AssociationService::missingProgram(request);
    // refused holds only for register with a missing program. It also skips every class in the
    // listing below.
    const bool refused = action == "register" && !missing.empty();
    if (refused) {
        // Entries that open nothing are worse than none: nothing is written.
        result = service.write(request);
    } else if (action == "register") {
        result = service.write(request);
        // AssociatedWithRepFiles is set only on success, while the two double-click choices below
        // are stored either way.
        if (result.ok) settings.set(keys::AssociatedWithRepFiles, true);
        // Every writer of the association stores the double-click choices in
        // force, as the Options window does from its controls (a value the
        // window cannot show is its default).
        settings.set(keys::CmdLineParams, settings.get(keys::CmdLineParams));
        // An out-of-range DefOp such as 5 is stored as the key's fallback; 0, 1 and 2 are kept as
        // they are.
        settings.set(keys::DefOp, request.defOp >= 0 && request.defOp <= 2 ? request.defOp : keys::DefOp.fallback);
    } else if (action == "clear") {
        result = service.clear(request);
    } else if (!missing.empty()) {
        err << "vantrix-cli associate: " << missing << '\n';
    }
    for (const std::string& p : result.problems) err << "vantrix-cli associate: " << p << '\n';
    if (!result.ok) status = 1;

    for (const AssociationClass& c : table) {
        // Skips classes the service did not write, and every class when register was refused.
        if (!c.written || refused) continue;
        const bool registered = service.registered(request, c);
        std::vector<std::string> verbs;
        for (const AssociationVerb& v : c.verbs) verbs.push_back(v.name);
        if (json) {
            nlohmann::json j = nlohmann::json::object();
            j["Extension"] = c.extension;
            j["Class"] = c.className;
            j["MimeType"] = c.mimeType;
            nlohmann::json codes = nlohmann::json::array();
            // c.games holds indexes into the catalogue, and the JSON lists their codes.
            for (int g : c.games) codes.push_back(games[g].Code);
            j["Games"] = codes;
            j["Verbs"] = verbs;
            j["Default"] = c.defaultVerb();
            nlohmann::json commands = nlohmann::json::object();
            for (const AssociationVerb& v : c.verbs) commands[v.name] = v.command;
            j["Commands"] = commands;
            j["Registered"] = registered;
            out << JsonLine(j) << '\n';
        } else if (action == "register") {
            out << c.extension << ' ' << c.mimeType << ' ' << joined(verbs, ",") << " default=" << c.defaultVerb()
                << '\n';
        } else if (action == "status") {
            out << c.extension << ' ' << (registered ? "registered" : "not-registered") << '\n';
        }
        // status fails when any listed class is not registered.
        if (action == "status" && !registered) status = 1;
    }
    // JSON output and the status action print no closing Done or Failed line.
    if (action != "status" && !json) out << (status == 0 ? "Done" : "Failed") << '\n';
    return status;
}

}  // namespace vx
