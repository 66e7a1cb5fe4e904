#include "cli/AssociateCommand.h"

#include <filesystem>
#include <ostream>

#include <unistd.h>

#include "association/AssociationTable.h"
#include "association/DesktopIntegration.h"
#include "cli/CliArguments.h"
#include "cli/CliHome.h"
#include "cli/SummaryFormat.h"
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

// The folder this tool runs from (its siblings are the program and hoverly-tip).
fs::path ownFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : separator) + i;
    return out;
}

}  // namespace

int RunAssociateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                        const std::function<std::optional<std::string>(const std::string&)>& env) {
    const CliArguments a = CliArguments::parse(args, {{"--json"}, {"--home", "--program"}});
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
    const fs::path programFolder = CliProgramFolder(a.value("--home"), env);
    Settings settings(programFolder / files::kOptions, WithTrailingSeparator(programFolder));
    platform::LinuxPlatform system(env);
    const GameCatalogue games = BuildGameCatalogue(system.registry());

    AssociationInputs in;
    in.programPath = a.value("--program").value_or((ownFolder() / "vantrix").string());
    if (!fs::path(in.programPath).is_absolute()) in.programPath = fs::absolute(in.programPath).string();
    in.programFolder = WithTrailingSeparator(programFolder);
    in.defOp = settings.get(keys::DefOp);
    in.startMinimizedInAutorename = settings.get(keys::StartMinimizedInAutorename);
    const std::vector<AssociationClass> table = BuildAssociationTable(games, in);
    const std::string icon = in.programFolder + "RepICO.ico";
    const fs::path tip = fs::path(in.programPath).parent_path() / "hoverly-tip";
    DesktopIntegration desktop(DesktopIntegration::PlacesFrom(env), tip.string());
    const bool json = a.has("--json");

    int status = 0;
    if (action == "register") {
        std::vector<std::string> failed;
        const bool stored = WriteAssociationRegistry(system.registry(), table, icon, &failed);
        const DesktopIntegration::Outcome desk = desktop.install(table);
        for (const std::string& key : failed) err << "vantrix-cli associate: cannot write " << key << '\n';
        for (const std::string& p : desk.problems) err << "vantrix-cli associate: " << p << '\n';
        if (stored && desk.ok) {
            settings.set(keys::AssociatedWithRepFiles, true);
        } else {
            status = 1;
        }
        // Every writer of the association stores the double-click choices in
        // force, as the Options window does from its controls (a value the
        // window cannot show is its default).
        settings.set(keys::CmdLineParams, settings.get(keys::CmdLineParams));
        settings.set(keys::DefOp, in.defOp >= 0 && in.defOp <= 2 ? in.defOp : keys::DefOp.fallback);
    } else if (action == "clear") {
        const bool cleared = ClearAssociationRegistry(system.registry(), games);
        const DesktopIntegration::Outcome desk = desktop.remove(table);
        for (const std::string& p : desk.problems) err << "vantrix-cli associate: " << p << '\n';
        if (!cleared) err << "vantrix-cli associate: the registry store could not be written\n";
        status = cleared && desk.ok ? 0 : 1;
    }

    for (const AssociationClass& c : table) {
        if (!c.written) continue;
        const bool registered = AssociationRegistered(system.registry(), c, icon) && desktop.installed(table, c);
        std::vector<std::string> verbs;
        for (const AssociationVerb& v : c.verbs) verbs.push_back(v.name);
        if (json) {
            nlohmann::json j = nlohmann::json::object();
            j["Extension"] = c.extension;
            j["Class"] = c.className;
            j["MimeType"] = c.mimeType;
            nlohmann::json codes = nlohmann::json::array();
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
        if (action == "status" && !registered) status = 1;
    }
    if (action != "status" && !json) out << (status == 0 ? "Done" : "Failed") << '\n';
    return status;
}

}  // namespace vx
