#include "platform/SamePath.h"

namespace vx::platform {

namespace fs = std::filesystem;

namespace {

fs::path plain(const fs::path& p) {
    fs::path n = p.lexically_normal();
    // "dir/" normalises to "dir/" with an empty last part; drop it.
    if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
    return n;
}

}  // namespace

bool SamePath(const fs::path& a, const fs::path& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    if (!ec) return same;
    return plain(a) == plain(b);
}

}  // namespace vx::platform
