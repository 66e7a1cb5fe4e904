/*
 * Builds the registry and path services from an injected environment lookup. A registry file that
 * the program writes lives under the config folder, and the Wine prefix's registry comes from
 * WINEPREFIX or ~/.wine. Defaults for the documents and application-data shell folders come from
 * the prefix's user folders or from the XDG folders. The layered registry gets the file first and
 * the Wine registry and the defaults after it, and the path service reads through that layered
 * view.
 */
#include "platform/linux/LinuxPlatform.h"

#include <cstdlib>
#include <fstream>

#include "core/Text.h"
#include "platform/WindowsPaths.h"

namespace vx::platform {

namespace fs = std::filesystem;

namespace {

// The XDG documents folder: user-dirs.dirs when it names one, else ~/Documents.
fs::path xdgDocuments(const fs::path& home, const fs::path& configHome) {
    std::ifstream in(configHome / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = text::trim(line);
        if (t.rfind("XDG_DOCUMENTS_DIR=", 0) != 0) continue;
        // 18 is the length of "XDG_DOCUMENTS_DIR="; a value like "$HOME/Docs" becomes the home
        // path followed by "/Docs".
        std::string value = t.substr(18);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind("$HOME", 0) == 0) return fs::path(home.string() + value.substr(5));
        if (!value.empty()) return fs::path(value);
    }
    return home / "Documents";
}

// The Windows path of a user folder inside the prefix, trying the names that
// Wine versions use; empty when none exists.
std::string wineUserFolder(const fs::path& prefix, const std::string& user,
                           std::initializer_list<const char*> names) {
    std::error_code ec;
    for (const char* name : names) {
        std::string relative = name;
        if (fs::is_directory(prefix / "drive_c" / "users" / user / relative, ec)) {
            for (char& c : relative) {
                if (c == '/') c = '\\';
            }
            return "C:\\users\\" + user + "\\" + relative;
        }
    }
    return {};
}

}  // namespace

std::optional<std::string> LinuxPlatform::processEnvironment(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (v == nullptr) return std::nullopt;
    return std::string(v);
}

LinuxPlatform::LinuxPlatform(EnvLookup env) {
    // A null lookup leaves every variable unset, so HOME falls back to /tmp.
    auto get = [&](const char* name) { return env ? env(name) : std::nullopt; };
    const fs::path home = get("HOME").value_or("/tmp");
    const auto configVar = get("XDG_CONFIG_HOME");
    const fs::path configHome = configVar && !configVar->empty() ? fs::path(*configVar)
                                                                 : home / ".config";
    const auto prefixVar = get("WINEPREFIX");
    m_prefix = prefixVar && !prefixVar->empty() ? fs::path(*prefixVar) : home / ".wine";

    m_file = std::make_unique<FileRegistry>(configHome / "Vantrix" / "registry.ini");
    m_wine = std::make_unique<WineRegistry>(m_prefix);

    // Shell folders for a machine (or prefix) that does not name them.
    const std::string user = get("USER").value_or(home.filename().string());
    // A Wine user folder is tried only when a prefix was found; otherwise, or when neither name
    // exists, the XDG documents folder is used.
    std::string personal = m_wine->found()
                               ? wineUserFolder(m_prefix, user, {"Documents", "My Documents"})
                               : std::string();
    if (personal.empty()) personal = xdgDocuments(home, configHome).string();
    std::string appData =
        m_wine->found()
            ? wineUserFolder(m_prefix, user, {"AppData/Roaming", "Application Data"})
            : std::string();
    // Application data falls back to the XDG config folder itself.
    if (appData.empty()) appData = configHome.string();
    m_defaults.writeString(RegistryRoot::CurrentUser, kShellFoldersKey, kPersonalFolder, personal);
    m_defaults.writeString(RegistryRoot::CurrentUser, kShellFoldersKey, kAppDataFolder, appData);

    m_layered = std::make_unique<LayeredRegistry>(
        *m_file, std::vector<const Registry*>{m_wine.get(), &m_defaults});
    // env is moved only here, after the last get call has read it through its captured reference.
    m_paths = std::make_unique<WinePaths>(m_prefix, *m_layered, std::move(env));
}

}  // namespace vx::platform
