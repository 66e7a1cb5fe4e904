/*
 * Turns an AssociationRequest into the verb table, writes or clears that table in the registry
 * store, then installs or removes its desktop form. writeRegistry and clearRegistry do the
 * registry part at once and return a DesktopStep holding the table, the direction and the registry
 * result. finish then runs the desktop part and merges its problems into that result; write and
 * clear chain both steps. A missing program stops a write before any key is touched, and
 * registered checks both stores against a freshly built table.
 */
#include "association/AssociationService.h"

#include "platform/InstallLayout.h"
#include "platform/Registry.h"
#include "replays/GameCatalogue.h"

namespace vx {

AssociationService::AssociationService(const GameCatalogue& games, platform::Registry& registry,
                                       DesktopIntegration::Places places)
    : m_games(games), m_registry(registry), m_places(std::move(places)) {}

// Copies only the fields the table builder reads; tipProgram and defaultProgramFolder matter only
// to the desktop side.
std::vector<AssociationClass> AssociationService::table(const AssociationRequest& request) const {
    AssociationInputs in;
    in.programPath = request.programPath;
    in.programFolder = request.programFolder;
    in.defOp = request.defOp;
    in.fast = request.fast;
    in.startMinimizedInAutorename = request.startMinimizedInAutorename;
    return BuildAssociationTable(m_games, in);
}

DesktopIntegration AssociationService::desktop(const AssociationRequest& request) const {
    std::vector<std::string> home;
    // Outside the default folder the entries get "--home" with the folder minus its trailing
    // slash, so "/opt/vx/" becomes "/opt/vx", while a lone "/" is kept.
    if (!request.defaultProgramFolder) {
        std::string folder = request.programFolder;
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        home = {"--home", folder};
    }
    return DesktopIntegration(m_places, request.tipProgram, home);
}

// The main program is checked first, then the tip program only when one is named; the first
// failure is the message, and empty means both can run.
std::string AssociationService::missingProgram(const AssociationRequest& request) {
    if (request.programPath.empty()) return "the program vantrix was not found";
    if (!platform::IsExecutableFile(request.programPath)) {
        return "the program " + request.programPath + " is missing or cannot be run";
    }
    if (!request.tipProgram.empty() && !platform::IsExecutableFile(request.tipProgram)) {
        return "the program " + request.tipProgram + " is missing or cannot be run";
    }
    return {};
}

AssociationService::DesktopStep AssociationService::writeRegistry(const AssociationRequest& request) const {
    AssociationResult result;
    if (const std::string missing = missingProgram(request); !missing.empty()) {
        result.ok = false;
        result.problems.push_back(missing + "; nothing was written");
        // Dropping the desktop makes finish return this refusal without touching any desktop file.
        DesktopStep none(desktop(request), {}, true, std::move(result));
        none.m_desktop.reset();
        return none;
    }
    std::vector<AssociationClass> classes = table(request);
    std::vector<std::string> failed;
    // The icon path assumes programFolder already ends with a separator.
    if (!WriteAssociationRegistry(m_registry, classes, request.programFolder + "RepICO.ico", &failed)) {
        result.ok = false;
        for (const std::string& key : failed) result.problems.push_back("cannot write " + key);
    }
    return DesktopStep(desktop(request), std::move(classes), true, std::move(result));
}

AssociationService::DesktopStep AssociationService::clearRegistry(const AssociationRequest& request) const {
    AssociationResult result;
    // Clearing needs no program check; the table is still built so the desktop step knows which
    // classes to remove.
    if (!ClearAssociationRegistry(m_registry, m_games)) {
        result.ok = false;
        result.problems.push_back("the registry store could not be written");
    }
    return DesktopStep(desktop(request), table(request), false, std::move(result));
}

AssociationResult AssociationService::DesktopStep::finish() const {
    AssociationResult result = m_before;
    // Refused before anything was written: nothing more to do.
    if (!m_desktop) return result;
    // m_install is true only for steps made by writeRegistry.
    const DesktopIntegration::Outcome desk = m_install ? m_desktop->install(m_classes) : m_desktop->remove(m_classes);
    if (!desk.ok) {
        result.ok = false;
        result.problems.insert(result.problems.end(), desk.problems.begin(), desk.problems.end());
    }
    return result;
}

AssociationResult AssociationService::write(const AssociationRequest& request) const {
    return writeRegistry(request).finish();
}

AssociationResult AssociationService::clear(const AssociationRequest& request) const {
    return clearRegistry(request).finish();
}

// A missing program counts as not registered even when the stored keys match.
bool AssociationService::registered(const AssociationRequest& request, const AssociationClass& c) const {
    if (!missingProgram(request).empty()) return false;
    return AssociationRegistered(m_registry, c, request.programFolder + "RepICO.ico") &&
           desktop(request).installed(table(request), c);
}

}  // namespace vx
