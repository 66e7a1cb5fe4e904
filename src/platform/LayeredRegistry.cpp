/*
 * Reads ask the writable store first, then each read-only layer in order, and the first store that
 * answers wins. Writes and deletions reach only the writable store, so a value deleted there can
 * still be read from a lower layer.
 */
#include "platform/LayeredRegistry.h"

#include <set>

#include "core/Text.h"

namespace vx::platform {

bool LayeredRegistry::keyExists(RegistryRoot root, std::string_view key) const {
    if (m_writable.keyExists(root, key)) return true;
    for (const Registry* r : m_layers) {
        if (r->keyExists(root, key)) return true;
    }
    return false;
}

std::optional<std::string> LayeredRegistry::readString(RegistryRoot root, std::string_view key,
                                                       std::string_view valueName) const {
    if (auto v = m_writable.readString(root, key, valueName)) return v;
    for (const Registry* r : m_layers) {
        if (auto v = r->readString(root, key, valueName)) return v;
    }
    return std::nullopt;
}

std::vector<std::string> LayeredRegistry::subKeys(RegistryRoot root, std::string_view key) const {
    std::vector<std::string> out;
    // Names are compared in lower case and the first spelling met is kept. For example, "Foo" from
    // the writable store hides "foo" from a layer, and the writable store's names come first.
    std::set<std::string> seen;
    auto add = [&](const std::vector<std::string>& names) {
        for (const std::string& n : names) {
            if (seen.insert(text::toLower(n)).second) out.push_back(n);
        }
    };
    add(m_writable.subKeys(root, key));
    for (const Registry* r : m_layers) add(r->subKeys(root, key));
    return out;
}

bool LayeredRegistry::writeString(RegistryRoot root, std::string_view key,
                                  std::string_view valueName, std::string_view value) {
    return m_writable.writeString(root, key, valueName, value);
}

bool LayeredRegistry::deleteKey(RegistryRoot root, std::string_view key) {
    return m_writable.deleteKey(root, key);
}

bool LayeredRegistry::deleteValue(RegistryRoot root, std::string_view key,
                                  std::string_view valueName) {
    return m_writable.deleteValue(root, key, valueName);
}

}  // namespace vx::platform
