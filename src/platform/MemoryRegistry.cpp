/*
 * Keeps one sorted map per root, from a normalised key path to that key's values. Lookups match
 * key paths through normaliseRegistryKey and value names in lower case. Beside each key and value,
 * the spelling first written is kept for display. createKey makes every parent of a path so that
 * subKeys and keyPaths see them, and writeString calls it before storing a value. deleteKey
 * removes a key together with every path below it.
 */
#include "platform/MemoryRegistry.h"

#include <set>

#include "core/Text.h"

namespace vx::platform {

MemoryRegistry::Tree& MemoryRegistry::tree(RegistryRoot root) {
    // ClassesRoot and CurrentUser have their own trees; LocalMachine, and any other value, lands
    // in the machine tree.
    switch (root) {
        case RegistryRoot::ClassesRoot:
            return m_classes;
        case RegistryRoot::CurrentUser:
            return m_user;
        case RegistryRoot::LocalMachine:
            break;
    }
    return m_machine;
}

const MemoryRegistry::Tree& MemoryRegistry::tree(RegistryRoot root) const {
    // Reuses the non-const switch, which only chooses a tree and changes nothing.
    return const_cast<MemoryRegistry*>(this)->tree(root);
}

bool MemoryRegistry::keyExists(RegistryRoot root, std::string_view key) const {
    const std::string k = normaliseRegistryKey(key);
    // An empty normalised key names the root itself, which always exists.
    return k.empty() || tree(root).count(k) != 0;
}

std::optional<std::string> MemoryRegistry::readString(RegistryRoot root, std::string_view key,
                                                      std::string_view valueName) const {
    const auto& t = tree(root);
    const auto it = t.find(normaliseRegistryKey(key));
    if (it == t.end()) return std::nullopt;
    const auto v = it->second.values.find(text::toLower(valueName));
    if (v == it->second.values.end()) return std::nullopt;
    return v->second.value;
}

std::vector<std::string> MemoryRegistry::subKeys(RegistryRoot root, std::string_view key) const {
    const std::string k = normaliseRegistryKey(key);
    // The prefix "software\\" matches "software\\gamecam" but not "softwarex". An empty key lists
    // the root's top-level keys.
    const std::string prefix = k.empty() ? std::string() : k + "\\";
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& [path, node] : tree(root)) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = path.substr(prefix.size());
        // Only direct children count: under "software", the path "software\\gamecam\\settings" is
        // skipped because the rest still holds a backslash.
        if (rest.find('\\') != std::string::npos) continue;
        if (seen.insert(rest).second) out.push_back(node.displayName);
    }
    return out;
}

void MemoryRegistry::createKey(RegistryRoot root, std::string_view key) {
    auto& t = tree(root);
    std::string path;
    std::string display;
    std::string part;
    const std::string_view k = key;
    std::size_t i = 0;
    // Looping while i <= size also takes the part after the last backslash. For
    // "Software\\\\GameCam" the parts are "Software", "" and "GameCam". The empty one is skipped,
    // so the nodes made are "software" and "software\\gamecam".
    while (i <= k.size()) {
        const std::size_t j = std::min(k.find('\\', i), k.size());
        part = std::string(k.substr(i, j - i));
        i = j + 1;
        if (part.empty()) continue;
        path = path.empty() ? text::toLower(part) : path + "\\" + text::toLower(part);
        auto& node = t[path];
        // The first spelling wins: a later "SOFTWARE" keeps "Software" as the display name and
        // path.
        if (node.displayName.empty()) {
            node.displayName = part;
            node.displayPath = display.empty() ? part : display + "\\" + part;
        }
        display = node.displayPath;
    }
}

bool MemoryRegistry::writeString(RegistryRoot root, std::string_view key,
                                 std::string_view valueName, std::string_view value) {
    createKey(root, key);
    const std::string k = normaliseRegistryKey(key);
    auto& slot = tree(root)[k].values[text::toLower(valueName)];
    // The value name keeps its first spelling, while the value itself is replaced each time.
    if (slot.name.empty()) slot.name = std::string(valueName);
    slot.value = std::string(value);
    return true;
}

bool MemoryRegistry::deleteKey(RegistryRoot root, std::string_view key) {
    const std::string k = normaliseRegistryKey(key);
    // The root itself cannot be deleted.
    if (k.empty()) return false;
    auto& t = tree(root);
    if (t.erase(k) == 0) return false;
    const std::string prefix = k + "\\";
    // Descendants sort straight after "k\\" in the map, so erasing from lower_bound until the
    // prefix stops matching removes exactly the subtree. A sibling such as "ab" under key "a" is
    // never reached.
    for (auto it = t.lower_bound(prefix); it != t.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
        it = t.erase(it);
    }
    return true;
}

bool MemoryRegistry::deleteValue(RegistryRoot root, std::string_view key,
                                 std::string_view valueName) {
    auto& t = tree(root);
    const auto it = t.find(normaliseRegistryKey(key));
    if (it == t.end()) return false;
    return it->second.values.erase(text::toLower(valueName)) != 0;
}

void MemoryRegistry::visit(RegistryRoot root, const Visitor& visitor) const {
    for (const auto& [path, node] : tree(root)) {
        // Keys come in normalised path order and values in lower-case name order, but both are
        // reported with their first spellings.
        for (const auto& [lower, v] : node.values) visitor(node.displayPath, v.name, v.value);
    }
}

std::vector<std::string> MemoryRegistry::keyPaths(RegistryRoot root) const {
    std::vector<std::string> out;
    for (const auto& [path, node] : tree(root)) out.push_back(node.displayPath);
    return out;
}

}  // namespace vx::platform
