#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Registry.h"

namespace vx::platform {

// A registry held in memory: used by tests and as the building block of the
// file-backed stores.
class MemoryRegistry final : public Registry {
public:
    bool keyExists(RegistryRoot root, std::string_view key) const override;
    std::optional<std::string> readString(RegistryRoot root, std::string_view key,
                                          std::string_view valueName) const override;
    std::vector<std::string> subKeys(RegistryRoot root, std::string_view key) const override;
    bool writeString(RegistryRoot root, std::string_view key, std::string_view valueName,
                     std::string_view value) override;
    bool deleteKey(RegistryRoot root, std::string_view key) override;
    bool deleteValue(RegistryRoot root, std::string_view key, std::string_view valueName) override;

    // Creates an empty key (and its parents).
    void createKey(RegistryRoot root, std::string_view key);

    // Every value of a root: key path (as first written), value name, value.
    using Visitor = std::function<void(const std::string& key, const std::string& name,
                                       const std::string& value)>;
    void visit(RegistryRoot root, const Visitor& visitor) const;
    // Every key path of a root, values or not, in sorted order.
    std::vector<std::string> keyPaths(RegistryRoot root) const;

private:
    struct Value {
        std::string name;   // as first written
        std::string value;
    };
    struct Key {
        std::string displayName;                // last path part as first written
        std::string displayPath;                // whole path as first written
        std::map<std::string, Value> values;    // lower-case name -> value
    };
    using Tree = std::map<std::string, Key>;          // normalised path -> key

    Tree& tree(RegistryRoot root);
    const Tree& tree(RegistryRoot root) const;

    Tree m_classes;
    Tree m_user;
    Tree m_machine;
};

}  // namespace vx::platform
