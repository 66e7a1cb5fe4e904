/*
 * Returns folder/stem+extension unless taken() says it is in use, else the first free "stem {n}":
 * with a.txt and a {0}.txt taken, it returns a {1}.txt.
 */
#include "autosave/FreeName.h"

namespace vx {

std::filesystem::path FreeFileName(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension,
                                   const std::function<bool(const std::filesystem::path&)>& taken) {
    std::filesystem::path candidate = folder / (stem + extension);
    for (int n = 0; taken(candidate); ++n) candidate = folder / (stem + " {" + std::to_string(n) + "}" + extension);
    return candidate;
}

}  // namespace vx
