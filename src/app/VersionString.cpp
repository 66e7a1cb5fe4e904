/*
 * Builds the version text from VX_VERSION plus optional build suffixes.
 */
#include "app/VersionString.h"

namespace vx {

std::string VersionString() {
    std::string v = VX_VERSION;
#ifdef VX_BUILD_BETA
    v += " beta";
#endif
#ifdef VX_BUILD_PATCHED
    v += " patched";
#endif
    return v;
}

}  // namespace vx
