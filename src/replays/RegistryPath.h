#pragma once

#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace vx {

// A folder or file path built from a registry string value: empty when the key
// or value is missing or empty; otherwise the value, a backslash unless it
// already ends with one, and fileName. The result is a Windows-style path as the
// games store it; platform::nativePath turns it into a local one.
std::string RegistryPath(const platform::Registry& registry, platform::RegistryRoot root,
                         std::string_view key, std::string_view valueName,
                         std::string_view fileName);

}  // namespace vx
