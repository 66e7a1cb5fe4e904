/*
 * Builds a Windows-style path from a registry string value by appending a file name.
 */
#include "replays/RegistryPath.h"

namespace vx {

std::string RegistryPath(const platform::Registry& registry, platform::RegistryRoot root,
                         std::string_view key, std::string_view valueName,
                         std::string_view fileName) {
    // A missing key gives an empty path; a missing value is read as empty.
    if (!registry.keyExists(root, key)) return {};
    std::string path = registry.readString(root, key, valueName).value_or(std::string());
    if (path.empty()) return path;
    if (path.back() != '\\') path.push_back('\\');
    path.append(fileName);
    return path;
}

}  // namespace vx
