#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform {

// The three registry roots the program touches.
enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

// A hierarchical key/value store with Windows registry semantics: key paths are
// separated by backslashes and matched without regard to case; values hold text.
class Registry {
public:
    virtual ~Registry() = default;

    // Whether the key can be opened for reading.
    virtual bool keyExists(RegistryRoot root, std::string_view key) const = 0;
    // The string value; nullopt when the key or the value is missing.
    virtual std::optional<std::string> readString(RegistryRoot root, std::string_view key,
                                                  std::string_view valueName) const = 0;
    // Names of the direct subkeys of a key (empty when it does not exist).
    virtual std::vector<std::string> subKeys(RegistryRoot root, std::string_view key) const = 0;
    // Creates the key when needed and stores the value; false when the store refuses.
    virtual bool writeString(RegistryRoot root, std::string_view key, std::string_view valueName,
                             std::string_view value) = 0;
    // Removes a key with everything below it; false when it could not be removed.
    virtual bool deleteKey(RegistryRoot root, std::string_view key) = 0;
    // Removes one value; false when it could not be removed.
    virtual bool deleteValue(RegistryRoot root, std::string_view key,
                             std::string_view valueName) = 0;
    // Writes and deletions between these two are stored together, once (a
    // store that keeps nothing on disk has nothing to hold back). endBatch is
    // false when that store fails.
    virtual void beginBatch() {}
    virtual bool endBatch() { return true; }
};

// Canonical spelling of a key path: no leading, trailing or doubled
// backslashes, ASCII lower case. Used to compare keys.
std::string normaliseRegistryKey(std::string_view key);

}  // namespace vx::platform
