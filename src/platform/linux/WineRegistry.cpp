#include "platform/linux/WineRegistry.h"

#include "core/Text.h"
#include "platform/linux/RegFileFormat.h"

namespace vx::platform {

WineRegistry::WineRegistry(const std::filesystem::path& prefix) {
    const bool system = regfile::load(prefix / "system.reg", RegistryRoot::LocalMachine, m_reg);
    const bool user = regfile::load(prefix / "user.reg", RegistryRoot::CurrentUser, m_reg);
    m_found = system || user;
}

RegistryRoot WineRegistry::storeRoot(RegistryRoot root) const {
    // Classes live under SOFTWARE\Classes of the machine.
    return root == RegistryRoot::ClassesRoot ? RegistryRoot::LocalMachine : root;
}

std::vector<std::string> WineRegistry::candidates(RegistryRoot root, std::string_view key) const {
    std::string k = normaliseRegistryKey(key);
    if (root == RegistryRoot::ClassesRoot) return {"software\\classes" + (k.empty() ? "" : "\\" + k)};
    if (root == RegistryRoot::LocalMachine && text::istartsWith(k, "software\\") &&
        !text::istartsWith(k, "software\\wow6432node") && !text::istartsWith(k, "software\\classes")) {
        return {"software\\wow6432node\\" + k.substr(9), k};
    }
    return {k};
}

bool WineRegistry::keyExists(RegistryRoot root, std::string_view key) const {
    for (const std::string& k : candidates(root, key)) {
        if (m_reg.keyExists(storeRoot(root), k)) return true;
    }
    return false;
}

std::optional<std::string> WineRegistry::readString(RegistryRoot root, std::string_view key,
                                                    std::string_view valueName) const {
    for (const std::string& k : candidates(root, key)) {
        if (!m_reg.keyExists(storeRoot(root), k)) continue;
        // The first key that exists answers, as a program opening it would see.
        return m_reg.readString(storeRoot(root), k, valueName);
    }
    return std::nullopt;
}

std::vector<std::string> WineRegistry::subKeys(RegistryRoot root, std::string_view key) const {
    for (const std::string& k : candidates(root, key)) {
        if (m_reg.keyExists(storeRoot(root), k)) return m_reg.subKeys(storeRoot(root), k);
    }
    return {};
}

}  // namespace vx::platform
