/*
 * Decides and prepares the folder where the program keeps what it writes. Inputs are gathered from
 * the command line, an environment lookup and the executable's folder. A pure function chooses the
 * folder from them, and separate steps copy shipped data and plug-ins into it. Every filesystem
 * call uses an error code, so a failing call skips work instead of throwing.
 */
#include "settings/ProgramFolder.h"

namespace vx {

namespace fs = std::filesystem;

ProgramFolderInputs GatherProgramFolderInputs(const std::optional<fs::path>& homeArgument,
                                              const EnvironmentLookup& env, const fs::path& executableFolder) {
    ProgramFolderInputs in;
    in.homeArgument = homeArgument;
    if (auto v = env("VANTRIX_HOME")) in.homeVariable = fs::path(*v);
    if (auto v = env("XDG_DATA_HOME")) in.xdgDataHome = fs::path(*v);
    // Without HOME, the fallback data folder becomes /tmp/.local/share unless XDG_DATA_HOME is
    // set.
    in.userHome = env("HOME").value_or("/tmp");
    in.executableFolder = executableFolder;
    std::error_code ec;
    in.executableFolderPortable =
        !executableFolder.empty() && fs::is_regular_file(executableFolder / kPortableMarker, ec);
    return in;
}

ProgramFolderChoice ChooseProgramFolder(const ProgramFolderInputs& in) {
    using Source = ProgramFolderChoice::Source;
    // Empty values count as unset at every step. The argument and the variable are made absolute
    // against the current directory, while the portable folder is used as given.
    if (in.homeArgument && !in.homeArgument->empty()) {
        return {fs::absolute(*in.homeArgument), Source::CommandLine};
    }
    if (in.homeVariable && !in.homeVariable->empty()) {
        return {fs::absolute(*in.homeVariable), Source::Environment};
    }
    if (in.executableFolderPortable && !in.executableFolder.empty()) {
        return {in.executableFolder, Source::Portable};
    }
    const fs::path dataHome = in.xdgDataHome && !in.xdgDataHome->empty()
                                  ? *in.xdgDataHome
                                  : in.userHome / ".local" / "share";
    return {dataHome / "Vantrix", Source::UserData};
}

bool SeedProgramFolder(const fs::path& folder, const fs::path& shippedData) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    if (shippedData.empty() || !fs::is_directory(shippedData, ec)) return true;
    // On an iteration error the loop ends and the function still returns true. Errors from one
    // entry's copy are cleared at the bottom so the loop moves on to the next entry.
    for (auto it = fs::recursive_directory_iterator(shippedData, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path relative = fs::relative(it->path(), shippedData, ec);
        if (ec) break;
        // Sample replays are for trying the program, and the help and the
        // icons are read where they are shipped: none is part of its folder.
        if (!relative.empty() && (*relative.begin() == "samples" || *relative.begin() == "help" ||
                                  *relative.begin() == "icons")) {
            continue;
        }
        const fs::path target = folder / relative;
        // Only missing files are copied, so a file the user changed in the folder keeps its
        // contents.
        if (it->is_directory()) {
            fs::create_directories(target, ec);
        } else if (it->is_regular_file() && !fs::exists(target, ec)) {
            fs::create_directories(target.parent_path(), ec);
            fs::copy_file(it->path(), target, ec);
        }
        ec.clear();
    }
    return true;
}

int RefreshShippedPlugins(const fs::path& folder, const fs::path& shippedPlugins) {
    std::error_code ec;
    if (shippedPlugins.empty() || !fs::is_directory(shippedPlugins, ec)) return 0;
    const fs::path target = folder / "plugins";
    int copied = 0;
    for (fs::directory_iterator it(shippedPlugins, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e) || it->path().extension() != ".so") continue;
        const fs::path to = target / it->path().filename();
        // A library is skipped when the installed copy exists and is at least as new as the
        // shipped one.
        if (fs::exists(to, e) && fs::last_write_time(to, e) >= it->last_write_time(e) && !e) continue;
        // Written beside the old one and renamed over it in one step, so a
        // plug-in folder never holds half a library.
        fs::create_directories(target, e);
        const fs::path part = target / (it->path().filename().string() + ".part");
        if (!fs::copy_file(it->path(), part, fs::copy_options::overwrite_existing, e)) continue;
        fs::rename(part, to, e);
        // If the rename fails, the partial copy is removed and not counted.
        if (e) {
            fs::remove(part, e);
            continue;
        }
        ++copied;
    }
    return copied;
}

std::string WithTrailingSeparator(const fs::path& folder) {
    std::string s = folder.string();
    // "/a/b" becomes "/a/b/", "/a/b/" is left as it is, and an empty path becomes "/".
    if (s.empty() || s.back() != '/') s.push_back('/');
    return s;
}

}  // namespace vx
