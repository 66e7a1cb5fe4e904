#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "association/AssociationTable.h"

namespace vx {

// The association in its Linux form, under the user's XDG folders: a
// shared-mime-info package with one type per class, one hidden desktop entry
// per verb (file managers offer entries, not actions, on files), the default
// application of each type in mimeapps.list, the replay thumbnailer and the
// "Post replay" action for KDE, Nautilus and Nemo. Every file is written to
// a temporary name and renamed into place; only our lines of mimeapps.list
// change. The desktop's caches are refreshed by its own tools, started
// without a shell.
class DesktopIntegration final {
public:
    using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;

    struct Places {
        std::filesystem::path dataHome;    // $XDG_DATA_HOME (absolute) or ~/.local/share
        std::filesystem::path configHome;  // $XDG_CONFIG_HOME (absolute) or ~/.config
        std::string path;                  // $PATH, where the tools are looked for
        std::vector<std::filesystem::path> dataDirs;  // $XDG_DATA_DIRS: the system's own
    };
    static Places PlacesFrom(const EnvLookup& env);

    // tipProgram: hoverly-tip, for the thumbnailer and "Post replay" (empty:
    // none). homeArguments go after each program in every Exec line
    // ("--home DIR" when the program folder is not the default one).
    DesktopIntegration(Places places, std::string tipProgram, std::vector<std::string> homeArguments = {});

    // Whether the installed package's MIME types and launcher are there
    // system-wide: then only what differs per user is written (the defaults
    // and the verb entries), never a second copy of the type definitions.
    bool packageInstalled() const;

    struct Outcome {
        bool ok = true;
        std::vector<std::string> problems;  // what failed, in words
    };
    Outcome install(const std::vector<AssociationClass>& table) const;
    Outcome remove(const std::vector<AssociationClass>& table) const;
    // Whether what is on disk is what install would write now, per class,
    // and every program its entries run is there to run.
    bool installed(const std::vector<AssociationClass>& table, const AssociationClass& c) const;
    // Our desktop entries, thumbnailer and scripts whose program is gone
    // (the program they run was removed or moved).
    std::vector<std::filesystem::path> staleFiles() const;

    // The files' contents (also for tests).
    std::string mimePackage(const std::vector<AssociationClass>& table) const;
    std::string desktopEntry(const std::vector<AssociationClass>& table, const std::string& verb) const;
    std::string thumbnailer(const std::vector<AssociationClass>& table) const;
    std::string serviceMenu(const std::vector<AssociationClass>& table) const;
    std::string postScript() const;
    // mimeapps.list with our defaults set (replacing any default for our
    // types), or, with set false, with only the lines that name our entries
    // taken out (a user's own default for our types stays).
    static std::string editMimeApps(const std::string& current, const std::vector<AssociationClass>& table,
                                    bool set);

    std::filesystem::path mimePackageFile() const;
    std::filesystem::path desktopFile(const std::string& verb) const;
    std::filesystem::path mimeAppsFile() const;
    std::filesystem::path thumbnailerFile() const;
    std::vector<std::filesystem::path> postActionFiles() const;

private:
    bool runTool(const std::string& tool, const std::vector<std::string>& args, Outcome& out) const;

    std::string execLine(const std::string& program, const std::vector<std::string>& args) const;

    Places m_places;
    std::string m_tipProgram;
    std::vector<std::string> m_homeArguments;
};

// One argument of an Exec line, quoted by the desktop-entry rules when needed.
std::string DesktopExecArgument(const std::string& arg);

}  // namespace vx
