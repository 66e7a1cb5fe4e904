#include "replays/PatchLabels.h"

#include "core/IniFile.h"

namespace vx {

namespace {
constexpr std::size_t kCacheSize = 31;
}

std::string PatchLabels::label(const std::string& gameCode, const std::string& exeId) {
    for (const Entry& e : m_cache) {
        if (e.code == gameCode && e.exeId == exeId) return e.label;
    }
    const std::string found = IniFile(m_file).readString(gameCode, "m" + exeId, "");
    // The file is read once per id while there is room; an id without a
    // label is remembered too.
    if (m_cache.size() < kCacheSize) m_cache.push_back({gameCode, exeId, found});
    return found;
}

}  // namespace vx
