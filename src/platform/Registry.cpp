/*
 * Folds ASCII case and turns each run of slashes or backslashes into one backslash, dropping any
 * at either end, so "/Software//X/" becomes "software\x".
 */
#include "platform/Registry.h"

#include "core/Text.h"

namespace vx::platform {

std::string normaliseRegistryKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '\\' || c == '/') {
            if (!out.empty() && out.back() != '\\') out.push_back('\\');
        } else {
            out.push_back(text::asciiLower(c));
        }
    }
    if (!out.empty() && out.back() == '\\') out.pop_back();
    return out;
}

}  // namespace vx::platform
