#pragma once

#include <string>

namespace vx {

// The program's version as shown in the caption and stored as INIVersion: the
// project version from the build, then " beta" and " patched" when the build
// was configured with VX_BETA / VX_PATCHED.
std::string VersionString();

}  // namespace vx
