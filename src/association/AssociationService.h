#pragma once

#include <optional>
#include <string>
#include <vector>

#include "association/AssociationTable.h"
#include "association/DesktopIntegration.h"

namespace vx {

class GameCatalogue;
namespace platform {
class Registry;
}

// How writing, clearing or checking the association went.
struct AssociationResult {
    bool ok = true;
    std::vector<std::string> problems;  // what failed, in words
};

// What the association is written for: the programs its entries run, the
// program folder, and the choices of the Options window.
struct AssociationRequest {
    std::string programPath;     // vantrix
    std::string tipProgram;      // hoverly-tip (empty: no thumbnailer, no "Post replay")
    std::string programFolder;   // with a trailing separator
    bool defaultProgramFolder = true;  // false: the entries pass "--home <folder>"
    int defOp = 1;
    bool fast = true;
    bool startMinimizedInAutorename = false;
};

// The one writer of the replay file association, for every caller (the
// Options window, the first start, vantrix-cli associate): the verb table in
// the registry store and its desktop form. Nothing is written that names a
// program which is not there to run.
class AssociationService final {
public:
    AssociationService(const GameCatalogue& games, platform::Registry& registry, DesktopIntegration::Places places);

    std::vector<AssociationClass> table(const AssociationRequest& request) const;
    // Registry and desktop; refused whole (nothing written) when a program
    // the entries would run is missing.
    AssociationResult write(const AssociationRequest& request) const;
    AssociationResult clear(const AssociationRequest& request) const;

    // The same in two steps: the registry store on the caller's thread, then
    // the desktop's files and tools (which wait for update-mime-database and
    // update-desktop-database) wherever the caller likes, e.g. in a job.
    class DesktopStep {
    public:
        // Writes or removes the desktop's files and runs its tools; the
        // result includes the registry step's.
        AssociationResult finish() const;

    private:
        friend class AssociationService;
        DesktopStep(DesktopIntegration desktop, std::vector<AssociationClass> classes, bool install,
                    AssociationResult before)
            : m_desktop(std::move(desktop)), m_classes(std::move(classes)), m_install(install), m_before(std::move(before)) {}
        std::optional<DesktopIntegration> m_desktop;
        std::vector<AssociationClass> m_classes;
        bool m_install = true;
        AssociationResult m_before;
    };
    DesktopStep writeRegistry(const AssociationRequest& request) const;
    DesktopStep clearRegistry(const AssociationRequest& request) const;
    // Per written class: whether what is there is what write would put there
    // now, with every program it names present.
    bool registered(const AssociationRequest& request, const AssociationClass& c) const;
    // Whether some desktop file of ours runs a program that is gone.
    bool desktopStale(const AssociationRequest& request) const { return !desktop(request).staleFiles().empty(); }
    // Why the programs cannot be written into entries ("" when they can).
    static std::string missingProgram(const AssociationRequest& request);

private:
    DesktopIntegration desktop(const AssociationRequest& request) const;

    const GameCatalogue& m_games;
    platform::Registry& m_registry;
    DesktopIntegration::Places m_places;
};

}  // namespace vx
