#include "platform/linux/WinePaths.h"

#include "core/Text.h"
#include "platform/WindowsPaths.h"

namespace vx::platform {

namespace fs = std::filesystem;

namespace {

// Follows one path component without regard to case, as Windows would.
fs::path resolveComponent(const fs::path& dir, const std::string& part) {
    std::error_code ec;
    const fs::path exact = dir / part;
    if (fs::exists(exact, ec)) return exact;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (text::iequals(e.path().filename().string(), part)) return e.path();
    }
    return exact;
}

}  // namespace

WinePaths::WinePaths(fs::path prefix, const Registry& registry, EnvLookup processEnv)
    : m_prefix(std::move(prefix)), m_registry(registry), m_env(std::move(processEnv)) {}

std::optional<std::string> WinePaths::variable(const std::string& name) const {
    if (m_env) {
        if (auto v = m_env(name)) return v;
        if (auto v = m_env(text::toUpper(name))) return v;
    }
    for (const char* key : {"Volatile Environment", "Environment"}) {
        if (auto v = m_registry.readString(RegistryRoot::CurrentUser, key, name)) return v;
    }
    // What Windows derives from the user's shell folders.
    const std::string upper = text::toUpper(name);
    const char* folder = upper == "APPDATA"        ? kAppDataFolder
                         : upper == "LOCALAPPDATA" ? kLocalAppDataFolder
                                                   : nullptr;
    if (folder != nullptr) {
        if (auto v = m_registry.readString(RegistryRoot::CurrentUser, kShellFoldersKey, folder)) {
            return v;
        }
    }
    if (upper == "USERPROFILE") {
        if (auto v = m_registry.readString(RegistryRoot::CurrentUser, kShellFoldersKey, kPersonalFolder)) {
            std::string p = *v;
            while (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
            const std::size_t cut = p.find_last_of("\\/");
            if (cut != std::string::npos) return p.substr(0, cut);
        }
    }
    return std::nullopt;
}

std::string WinePaths::expandEnvironment(std::string_view input) const {
    std::string out;
    std::size_t i = 0;
    while (i < input.size()) {
        const std::size_t open = input.find('%', i);
        if (open == std::string_view::npos) {
            out.append(input.substr(i));
            break;
        }
        const std::size_t close = input.find('%', open + 1);
        if (close == std::string_view::npos) {
            out.append(input.substr(i));
            break;
        }
        out.append(input.substr(i, open - i));
        const std::string name(input.substr(open + 1, close - open - 1));
        const auto value = name.empty() ? std::nullopt : variable(name);
        if (value) {
            out += *value;
            i = close + 1;
        } else {
            // Unknown: left as it is; the closing % may open the next reference.
            out.append(input.substr(open, close - open));
            i = close;
        }
    }
    return out;
}

fs::path WinePaths::nativePath(std::string_view windowsPath) const {
    std::string p(windowsPath);
    const bool drive = p.size() >= 2 && p[1] == ':' &&
                       ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
    if (p.rfind("\\\\", 0) == 0) return fs::path(p);  // network path: no local form
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    if (!drive) return fs::path(p);

    const char letter = text::asciiLower(p[0]);
    std::error_code ec;
    fs::path root = m_prefix / "dosdevices" / (std::string(1, letter) + ":");
    if (fs::exists(root, ec)) {
        const fs::path target = fs::canonical(root, ec);
        if (!ec) root = target;
    } else if (letter == 'c') {
        root = m_prefix / "drive_c";
    }
    fs::path out = root;
    std::string rest = p.substr(2);
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        const std::string part = rest.substr(start, end - start);
        if (!part.empty()) out = resolveComponent(out, part);
        start = end + 1;
    }
    if (!rest.empty() && rest.back() == '/') out /= "";
    return out;
}

}  // namespace vx::platform
