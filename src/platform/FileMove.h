#pragma once

#include <filesystem>

namespace vx::platform {

// Moves a file to a new name, also onto another file system, the way the
// file manager moves: an existing destination is never replaced. False when
// the file was not moved (it then stays where it was).
bool MoveFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace vx::platform
